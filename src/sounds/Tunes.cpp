// The melody texts, the chord names and the band's voices: soft mallets, glockenspiel, flute and
// whistle for tunes, a plucked chord, a round bass, a slow pad, a toy horn, and gentle drums whose
// noise is kept below the harsh top of the range.
#include "sounds/Tunes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace sounds {

std::vector<Note> parseNotes(std::string_view text, double beat) {
    std::vector<Note> notes;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(at, end - at);
        at = end;
        if (token.empty()) continue;
        size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            throw std::invalid_argument("bad note \"" + std::string(token) + "\"");
        std::string_view pitch = token.substr(0, colon);
        double beats = std::stod(std::string(token.substr(colon + 1)));
        if (pitch != "r") {
            int midi = 0;
            auto r = std::from_chars(pitch.data(), pitch.data() + pitch.size(), midi);
            if (r.ec != std::errc() || r.ptr != pitch.data() + pitch.size())
                throw std::invalid_argument("bad note \"" + std::string(token) + "\"");
            notes.push_back({beat, beats, midi});
        }
        beat += beats;
    }
    return notes;
}

Chord chord(std::string_view name) {
    static const std::map<std::string_view, Chord> kChords{
        {"C", {48, {60, 64, 67}}},  {"G", {43, {59, 62, 67}}},  {"Am", {45, {57, 60, 64}}},
        {"F", {41, {57, 60, 65}}},  {"Em", {40, {59, 64, 67}}}, {"Dm", {38, {57, 62, 65}}},
        {"G7", {43, {59, 62, 65}}}, {"D", {38, {57, 62, 66}}},  {"E", {40, {59, 64, 68}}},
        {"Bb", {46, {58, 62, 65}}},
    };
    auto it = kChords.find(name);
    if (it == kChords.end()) throw std::invalid_argument("no chord \"" + std::string(name) + "\"");
    return it->second;
}

void play(Track& track, Voice voice, double start, double seconds, int midi, double amp) {
    double hz = noteHz(midi);
    switch (voice) {
    case Voice::Mallet: {
        constexpr Partial kMallet[]{{1, 1, 0.45}, {2, 0.08, 0.2}, {4, 0.12, 0.06}};
        strike(track, start, hz, amp, kMallet, 0.003, seconds + 0.8);
        break;
    }
    case Voice::Glock: {
        constexpr Partial kGlock[]{{1, 1, 0.6}, {2.756, 0.25, 0.12}, {5.404, 0.06, 0.05}};
        strike(track, start, hz, amp, kGlock, 0.002, seconds + 1.0);
        break;
    }
    case Voice::Flute: {
        constexpr double kFlute[]{1, 0.15, 0.05};
        hold(track, start, hz, amp, seconds - 0.03,
             {.harmonics = kFlute, .attack = 0.04, .release = 0.08, .vibrato = 0.003});
        break;
    }
    case Voice::Whistle: {
        constexpr double kWhistle[]{1, 0.05, 0.12};
        hold(track, start, hz, amp, seconds - 0.05,
             {.harmonics = kWhistle,
              .attack = 0.03,
              .sustain = 0.7,
              .decay = 0.4,
              .release = 0.1,
              .vibrato = 0.005});
        break;
    }
    case Voice::Pluck: {
        constexpr Partial kPluck[]{{1, 1, 0.3}, {2, 0.5, 0.15}, {3, 0.25, 0.08}, {4, 0.12, 0.05}};
        strike(track, start, hz, amp, kPluck, 0.003, std::min(seconds, 0.45));
        break;
    }
    case Voice::Bass: {
        constexpr double kBass[]{1, 0.3, 0.1};
        hold(track, start, hz, amp, seconds,
             {.harmonics = kBass, .attack = 0.008, .sustain = 0.55, .decay = 0.15, .release = 0.06});
        break;
    }
    case Voice::Pad: {
        constexpr double kPad[]{1, 0.35, 0.12, 0.06};
        hold(track, start, hz, amp, seconds,
             {.harmonics = kPad, .attack = 0.25, .release = 0.4, .vibrato = 0.002});
        break;
    }
    case Voice::Horn: {
        constexpr double kHorn[]{1, 0.55, 0.35, 0.2, 0.1, 0.05};
        hold(track, start, hz, amp, seconds - 0.03,
             {.harmonics = kHorn,
              .attack = 0.025,
              .sustain = 0.8,
              .decay = 0.3,
              .release = 0.1,
              .vibrato = 0.004});
        break;
    }
    }
}

void kick(Track& track, double start, double amp) {
    droplet(track, start, 130, 52, 0.025, 0.1, amp, 0.3);
}

namespace {
// Noise through a band and two low-passes above it, so a drum's hiss stops well short of the top of
// the range: no broadband spray at its onsets.
void drumNoise(Track& track, double start, double bandHz, double topHz, double amp, double decay,
               double seconds, Noise& noise) {
    Filter band(Kind::BandPass, bandHz, 0.9), top1(Kind::LowPass, topHz, 0.7),
        top2(Kind::LowPass, topHz, 0.7);
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double v = top2.run(top1.run(band.run(noise.next())));
        track.add(from + i, amp * v * rise(t, 0.004) * std::exp(-t / decay) * tail(i, length));
    }
}
} // namespace

void snare(Track& track, double start, double amp, Noise& noise) {
    drumNoise(track, start, 1800, 4500, amp * 1.5, 0.05, 0.18, noise);
    droplet(track, start, 240, 180, 0.02, 0.04, amp * 0.4, 0.12);
}

void shaker(Track& track, double start, double amp, Noise& noise) {
    drumNoise(track, start, 5000, 7000, amp * 1.5, 0.02, 0.07, noise);
}

void playNotes(Track& track, Voice voice, const std::vector<Note>& notes, double beatSeconds, double start,
               double amp, int transpose) {
    for (const Note& n : notes)
        play(track, voice, start + n.beat * beatSeconds, n.beats * beatSeconds, n.midi + transpose, amp);
}

} // namespace sounds
