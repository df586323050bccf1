// The jingles: a short tune on entering each scene, a "well done" for each finished task, and a
// bigger one for the finale. Each is a melody over a chord or two, with a bass and a sparkle at
// the end; they play on their own channel, over the music, which ducks under them.
#include "sounds/Recipes.h"
#include "sounds/Tunes.h"

#include <initializer_list>
#include <string_view>

namespace sounds {

namespace {

struct JingleSpec {
    double beat;                // seconds
    std::string_view melody;    // notes
    std::string_view chords[8]; // one every two beats, as long as they last
    Voice lead = Voice::Glock;
    Voice harmony = Voice::Mallet; // the melody again, a third below (diatonic enough for these)
    bool drumRoll = false;
};

void jingle(Track& track, const JingleSpec& j) {
    std::vector<Note> notes = parseNotes(j.melody);
    playNotes(track, j.lead, notes, j.beat, 0, 0.35);
    playNotes(track, j.harmony, notes, j.beat, 0, 0.12, -12);
    double at = 0;
    for (std::string_view name : j.chords) {
        if (name.empty()) break;
        Chord c = chord(name);
        play(track, Voice::Bass, at, 2 * j.beat - 0.05, c.root, 0.3);
        for (int midi : c.notes)
            play(track, Voice::Pluck, at, 2 * j.beat, midi, 0.06);
        at += 2 * j.beat;
    }
    if (j.drumRoll) {
        Noise noise(301);
        for (int k = 0; k < 12; ++k)
            snare(track, 0.05 * k, 0.02 + 0.006 * k, noise);
    }
}

#define JINGLE(fn, ...)                                                                                      \
    void fn(Track& track) {                                                                                  \
        jingle(track, JingleSpec{__VA_ARGS__});                                                              \
    }

// Entering the scenes.
JINGLE(makeTitle, 0.2, "72:1 76:1 79:1 84:2 79:1 84:3", {"C", "C", "G", "C"})
JINGLE(makeKitchen, 0.18, "79:1 81:1 79:1 76:1 77:1 79:1 84:3", {"C", "F", "C", "C"}, Voice::Mallet,
       Voice::Flute)
JINGLE(makeMoulds, 0.18, "76:1 74:1 76:1 79:1 81:2 79:3", {"C", "Am", "F", "C"}, Voice::Glock, Voice::Flute)
JINGLE(makeOven, 0.2, "72:1 74:1 76:1 77:1 79:2 84:2", {"F", "G", "C"}, Voice::Mallet, Voice::Glock)
JINGLE(makeChoice, 0.17, "84:1 83:1 81:1 79:1 81:1 83:1 84:3", {"F", "G", "C", "C"}, Voice::Whistle,
       Voice::Mallet)
JINGLE(makeFrosting, 0.19, "79:1 84:1 79:1 76:1 79:2 84:2", {"C", "F", "C"}, Voice::Flute, Voice::Glock)
JINGLE(makeDecoration, 0.17, "76:1 79:1 81:1 84:1 86:1 88:3", {"C", "F", "G", "C"}, Voice::Glock,
       Voice::Whistle)

// A task done.
JINGLE(makeDoneKitchen, 0.15, "79:1 84:1 88:1 91:3", {"C", "C"}, Voice::Glock, Voice::Mallet)
JINGLE(makeDoneMoulds, 0.15, "76:1 79:1 84:1 83:1 84:3", {"G", "C"}, Voice::Mallet, Voice::Glock)
JINGLE(makeDoneOven, 0.16, "84:1 79:1 84:1 88:4", {"G7", "C"}, Voice::Glock, Voice::Flute)
JINGLE(makeDoneChoice, 0.15, "81:1 84:1 88:1 86:1 84:3", {"F", "C"}, Voice::Whistle, Voice::Glock)
JINGLE(makeDoneFrosting, 0.15, "79:1 81:1 83:1 84:4", {"G", "C"}, Voice::Mallet, Voice::Whistle)
JINGLE(makeDoneDecoration, 0.15, "84:1 88:1 91:1 96:3", {"C", "C"}, Voice::Glock, Voice::Glock)

// The finale: a drum roll, a fanfare on the toy horn, a glockenspiel answer and a last chord.
void makeFinale(Track& track) {
    jingle(track, JingleSpec{0.2,
                             "72:1 72:0.5 72:0.5 79:2 77:0.5 76:0.5 74:0.5 76:0.5 84:3 "
                             "81:1 83:1 84:1 86:1 88:4",
                             {"C", "C", "F", "G", "Am", "F", "G", "C"},
                             Voice::Horn,
                             Voice::Glock,
                             true});
    constexpr int kTop[]{84, 88, 91, 96, 100, 103, 108};
    for (size_t k = 0; k < std::size(kTop); ++k)
        play(track, Voice::Glock, 3.2 + 0.08 * double(k), 0.3, kTop[k], 0.18);
    for (int midi : {60, 64, 67, 72})
        play(track, Voice::Horn, 3.2, 1.0, midi, 0.1);
}

#undef JINGLE

constexpr Recipe kJingles[]{
    {{"jingle-title", 3.0, false, true}, makeTitle},
    {{"jingle-kitchen", 2.8, false, true}, makeKitchen},
    {{"jingle-moulds", 2.8, false, true}, makeMoulds},
    {{"jingle-oven", 2.8, false, true}, makeOven},
    {{"jingle-choice", 2.8, false, true}, makeChoice},
    {{"jingle-frosting", 2.8, false, true}, makeFrosting},
    {{"jingle-decoration", 2.6, false, true}, makeDecoration},
    {{"done-kitchen", 2.1, false, true}, makeDoneKitchen},
    {{"done-moulds", 2.3, false, true}, makeDoneMoulds},
    {{"done-oven", 2.3, false, true}, makeDoneOven},
    {{"done-choice", 2.3, false, true}, makeDoneChoice},
    {{"done-frosting", 2.3, false, true}, makeDoneFrosting},
    {{"done-decoration", 2.1, false, true}, makeDoneDecoration},
    {{"finale", 5.6, false, true}, makeFinale},
};

} // namespace

std::span<const Recipe> jingleRecipes() {
    return kJingles;
}

} // namespace sounds
