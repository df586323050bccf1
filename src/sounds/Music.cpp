// The music loop: 52 bars at 120 beats a minute (104 s) in C major, a little song that changes as
// it goes: an intro, two verses, a chorus, a third verse on another voice, a bridge in the minor,
// the chorus once more a step higher with everyone playing, and an outro that leads back into
// the intro.
#include "sounds/Recipes.h"
#include "sounds/Tunes.h"

#include <cmath>
#include <string_view>

namespace sounds {

namespace {

constexpr double kBeat = 0.5;
constexpr int kBeatsPerBar = 4;
constexpr double kBar = kBeat * kBeatsPerBar;

struct Section {
    std::string_view chords[8]; // one a bar; empty ends the section early
    std::string_view melody;    // notes from the section's first beat
    Voice lead;
    Voice second;      // doubles the lead an octave down, softly
    bool full = false; // drums, arpeggios
    bool soft = false; // pad instead of plucks, no drums
    int transpose = 0; // semitones: the last chorus lifts a step
};

constexpr std::string_view kVerse1 =
    "76:1 79:1 84:1 79:1  74:1 79:1 83:2  84:1 83:1 81:1 76:1  77:1 81:1 84:2 "
    "76:0.5 77:0.5 79:1 84:1 79:1  81:1 79:1 77:1 81:1  79:1 77:1 76:1 74:1  "
    "72:2 r:1 79:1";
constexpr std::string_view kVerse2 =
    "79:0.5 79:0.5 76:1 79:1 84:1  83:1 81:0.5 79:0.5 74:2  76:1 81:1 84:1 81:1  "
    "84:1 81:1 77:2  79:1 76:1 84:1.5 83:0.5  81:1 84:1 77:2  "
    "74:0.5 76:0.5 77:0.5 79:0.5 81:1 83:1  84:3 r:1";
constexpr std::string_view kChorus =
    "81:1 81:1 84:1 81:1  83:1 83:1 86:2  79:1 83:1 88:1 86:1  84:2 81:2  "
    "77:0.5 79:0.5 81:1 84:1 81:1  79:1 83:1 86:1 83:1  84:1 79:1 76:1 79:1  "
    "84:2 r:2";
constexpr std::string_view kBridge = "76:2 81:2  84:2 81:1 77:1  79:3 76:1  74:2 79:2  "
                                     "81:1.5 83:0.5 84:2  81:2 77:2  77:1 76:1 74:1 77:1  79:2 83:1 86:1";
constexpr std::string_view kIntro = "r:4 r:2 79:0.5 77:0.5 76:0.5 74:0.5";
constexpr std::string_view kOutro = "84:1 81:1 77:1 81:1  79:1 74:1 71:1 74:1";

constexpr Section kSong[]{
    {{"C", "G"}, kIntro, Voice::Glock, Voice::Glock, false, true},
    {{"C", "G", "Am", "F", "C", "F", "G", "C"}, kVerse1, Voice::Mallet, Voice::Flute},
    {{"C", "G", "Am", "F", "C", "F", "G", "C"}, kVerse2, Voice::Mallet, Voice::Whistle},
    {{"F", "G", "Em", "Am", "F", "G", "C", "C"}, kChorus, Voice::Glock, Voice::Mallet, true},
    {{"C", "G", "Am", "F", "C", "F", "G", "C"}, kVerse1, Voice::Whistle, Voice::Mallet, true},
    {{"Am", "F", "C", "G", "Am", "F", "Dm", "G"}, kBridge, Voice::Flute, Voice::Glock, false, true},
    {{"F", "G", "Em", "Am", "F", "G", "C", "C"}, kChorus, Voice::Glock, Voice::Horn, true, false, 2},
    {{"F", "G7"}, kOutro, Voice::Mallet, Voice::Flute},
};

int barsOf(const Section& s) {
    int n = 0;
    while (n < 8 && !s.chords[n].empty())
        ++n;
    return n;
}

constexpr int kBars = [] {
    int n = 0;
    for (const Section& s : kSong) {
        int b = 0;
        while (b < 8 && !s.chords[b].empty())
            ++b;
        n += b;
    }
    return n;
}();
constexpr double kMusicSeconds = kBars * kBar;
static_assert(kMusicSeconds >= 90, "the music must last at least 90 s before it repeats");

// Plucked chords on beats 2 and 4 (oom-pah), or rolling eighths in a full section, or a held pad.
void accompany(Track& track, const Section& s, const Chord& c, double at) {
    if (s.soft) {
        for (int midi : c.notes)
            play(track, Voice::Pad, at, kBar - 0.1, midi, 0.05);
        return;
    }
    if (s.full) {
        constexpr int kOrder[]{0, 1, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < 8; ++k)
            play(track, Voice::Pluck, at + k * kBeat / 2, kBeat / 2, c.notes[size_t(kOrder[k])] + 12, 0.045);
        return;
    }
    for (double beat : {1.0, 3.0})
        for (int midi : c.notes)
            play(track, Voice::Pluck, at + beat * kBeat, kBeat, midi, 0.05);
}

void bass(Track& track, const Section& s, const Chord& c, double at) {
    if (s.soft) {
        play(track, Voice::Bass, at, kBar - 0.15, c.root, 0.28);
        return;
    }
    play(track, Voice::Bass, at, 0.9, c.root, 0.32);
    play(track, Voice::Bass, at + 2 * kBeat, 0.9, c.root + 7, 0.3);
}

void drums(Track& track, const Section& s, double at, Noise& noise) {
    if (s.soft) return;
    for (double beat : {0.0, 2.0})
        kick(track, at + beat * kBeat, 0.3);
    if (s.full)
        for (double beat : {1.0, 3.0})
            snare(track, at + beat * kBeat, 0.09, noise);
    for (int eighth = 0; eighth < 8; ++eighth)
        shaker(track, at + eighth * kBeat / 2, eighth % 2 ? 0.05 : 0.03, noise);
}

void makeMusic(Track& track) {
    int64_t n = track.size();
    Track lead(n, true);
    Noise noise(91);
    double at = 0;
    for (const Section& s : kSong) {
        std::vector<Note> melody = parseNotes(s.melody);
        playNotes(lead, s.lead, melody, kBeat, at, s.lead == Voice::Glock ? 0.22 : 0.3, s.transpose);
        playNotes(lead, s.second, melody, kBeat, at, 0.08,
                  s.transpose + (s.second == Voice::Glock ? 0 : -12));
        for (int bar = 0; bar < barsOf(s); ++bar) {
            Chord c = chord(s.chords[bar]);
            c.root += s.transpose;
            for (int& midi : c.notes)
                midi += s.transpose;
            double barAt = at + bar * kBar;
            accompany(track, s, c, barAt);
            bass(track, s, c, barAt);
            drums(track, s, barAt, noise);
        }
        at += barsOf(s) * kBar;
    }
    // The lead gets a soft echo a dotted eighth behind, round the loop.
    const int64_t echoDelay = samplesOf(0.75 * kBeat);
    std::vector<double>& dry = lead.samples();
    std::vector<double>& out = track.samples();
    for (int64_t i = 0; i < n; ++i) {
        double echo = 0, gain = 1;
        for (int k = 1; k <= 3; ++k) {
            gain *= 0.3;
            echo += gain * dry[size_t(((i - k * echoDelay) % n + n) % n)];
        }
        out[size_t(i)] += dry[size_t(i)] + 0.6 * echo;
    }
}

constexpr Recipe kMusic[]{
    {{"music", kMusicSeconds, true}, makeMusic, 0.85},
};

} // namespace

std::span<const Recipe> musicRecipes() {
    return kMusic;
}

} // namespace sounds
