// How each sound is made: small building blocks (a seeded noise source, filters, struck and held
// tones, gliding droplets) and one recipe per clip. Loops are made on a ring: whatever rings past
// the end sounds at the start, so the seam is as smooth as any other pair of samples.
#include "sounds/SoundSynth.h"

#include "platform/core/Errors.h"
#include "platform/media/Sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kRate = kSoundRate;
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * std::numbers::pi;

// The music: 8 bars of 4 beats at 120 beats a minute, 16 seconds.
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr double kBeat = 0.5;
constexpr int64_t kMusicSamples = int64_t(kBars * kBeatsPerBar * kBeat * kSoundRate);

// Lengths in samples, so they are exact: seconds are these over kSoundRate.
constexpr std::array<SoundPlan, 11> kPlans{{
    {"tick", 44100, true},          // 1 s: tick and tock
    {"bell", 66150, false},         // 1.5 s
    {"pop", 13230, false},          // 0.3 s
    {"click", 6615, false},         // 0.15 s
    {"crack", 17640, false},        // 0.4 s
    {"munch", 22050, false},        // 0.5 s: two bites
    {"pour", 66150, false},         // 1.5 s
    {"stir", 88200, true},          // 2 s: two turns of the spoon
    {"whoosh", 26460, false},       // 0.6 s
    {"sparkle", 52920, false},      // 1.2 s
    {"music", kMusicSamples, true}, // 16 s
}};

int64_t samplesOf(double seconds) {
    return std::llround(seconds * kRate);
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

// Rises from 0 to 1 along a half cosine: a sound starts without a click.
double rise(double t, double seconds) {
    return t >= seconds ? 1 : 0.5 - 0.5 * std::cos(kPi * t / seconds);
}

// 1, then down to 0 along a half cosine over the last fifth of a voice's length: voices end
// without a click even where their decay has not reached silence.
double tail(int64_t i, int64_t length) {
    int64_t from = length - length / 5;
    if (i < from) return 1;
    return 0.5 + 0.5 * std::cos(kPi * double(i - from) / double(length - from));
}

// Seeded white noise, -1..1 (splitmix64): the same seed gives the same stream everywhere.
class Noise {
  public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    double next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) / double(1ull << 52) - 1.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * (next() + 1) / 2; }

  private:
    uint64_t state_;
};

// A two-pole filter; tune() may be called every sample for sweeps, the state carries on.
class Filter {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Filter(Kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }

    void tune(double hz, double q) {
        double w = kTau * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
        double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        switch (kind_) {
        case Kind::LowPass:
            b0_ = b2_ = (1 - cw) / 2 / a0, b1_ = (1 - cw) / a0;
            break;
        case Kind::HighPass:
            b0_ = b2_ = (1 + cw) / 2 / a0, b1_ = -(1 + cw) / a0;
            break;
        case Kind::BandPass:
            b0_ = alpha / a0, b1_ = 0, b2_ = -alpha / a0;
            break;
        }
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }

    double run(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

  private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
using Kind = Filter::Kind;

// A clip being made. On a ring, samples added past either end wrap round.
class Track {
  public:
    Track(int64_t samples, bool ring) : s_(size_t(samples)), ring_(ring) {}
    int64_t size() const { return int64_t(s_.size()); }
    void add(int64_t i, double v) {
        int64_t n = size();
        if (ring_) {
            if (i < 0 || i >= n) i = ((i % n) + n) % n;
        } else if (i < 0 || i >= n) {
            return;
        }
        s_[size_t(i)] += v;
    }
    std::vector<double>& samples() { return s_; }

  private:
    std::vector<double> s_;
    bool ring_;
};

struct Partial {
    double ratio, level, decay; // of the tone's frequency; decay: seconds to fall to 1/e
};

// A struck tone (bell, mallet, pluck): sine partials each dying away at its own rate. Each partial
// turns a unit phasor and shrinks a gain by a fixed factor a sample, which is far cheaper than a
// sine and an exponential a sample and drifts by less than a part in a billion over a clip.
void strike(Track& track, double start, double hz, double amp, std::span<const Partial> partials,
            double attack, double seconds) {
    struct Voice {
        double c = 1, s = 0, stepC, stepS, gain, fall;
    };
    std::vector<Voice> voices;
    for (const Partial& p : partials) {
        double w = kTau * hz * p.ratio / kRate;
        voices.push_back({.stepC = std::cos(w),
                          .stepS = std::sin(w),
                          .gain = p.level,
                          .fall = std::exp(-1 / (p.decay * kRate))});
    }
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    for (int64_t i = 0; i < length; ++i) {
        double v = 0;
        for (Voice& o : voices) {
            v += o.gain * o.s;
            double c = o.c * o.stepC - o.s * o.stepS;
            o.s = o.s * o.stepC + o.c * o.stepS;
            o.c = c;
            o.gain *= o.fall;
        }
        track.add(from + i, amp * v * rise(double(i) / kRate, attack) * tail(i, length));
    }
}

struct HeldTone {
    std::span<const double> harmonics; // levels of 1, 2, 3... times the frequency
    double attack = 0.01;
    double sustain = 1, decay = 1; // falls from 1 towards sustain with that time
    double release = 0.08;
    double vibrato = 0; // depth as a fraction of the frequency, 5 times a second
};

// A held tone (flute, bass): holds for `seconds`, then releases. The fundamental is a phasor turned
// each sample (with the vibrato's small extra turn); the harmonics are its powers.
void hold(Track& track, double start, double hz, double amp, double seconds, const HeldTone& tone) {
    int64_t from = samplesOf(start), length = samplesOf(seconds + tone.release);
    const double w = kTau * hz / kRate, stepC = std::cos(w), stepS = std::sin(w);
    const double fall = std::exp(-1 / (tone.decay * kRate));
    double c = 1, s = 0, decayed = 1;
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double v = 0, hc = c, hs = s;
        for (size_t k = 0; k < tone.harmonics.size(); ++k) {
            v += tone.harmonics[k] * hs;
            double nc = hc * c - hs * s;
            hs = hs * c + hc * s;
            hc = nc;
        }
        double env = rise(t, tone.attack) * (tone.sustain + (1 - tone.sustain) * decayed);
        if (t > seconds) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - seconds) / tone.release));
        track.add(from + i, amp * v * env);
        decayed *= fall;
        // Turn by the note's step, then by the vibrato's tiny extra angle (small-angle rotation).
        double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
        if (tone.vibrato > 0) {
            double e = w * tone.vibrato * std::sin(kTau * 5.2 * t) * rise(t, 0.3);
            nc = c - e * s - e * e / 2 * c;
            s = s + e * c - e * e / 2 * s;
            c = nc;
        }
        if (i % 4096 == 4095) { // keep the phasor on the unit circle
            double r = std::sqrt(c * c + s * s);
            c /= r, s /= r;
        }
    }
}

// A tone that glides from one pitch towards another as it dies away: pops, plops, bubbles, kicks.
void droplet(Track& track, double start, double fromHz, double toHz, double glide, double decay, double amp,
             double seconds) {
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        phase += kTau * (toHz + (fromHz - toHz) * std::exp(-t / glide)) / kRate;
        double v = std::sin(phase) + 0.15 * std::sin(2 * phase);
        track.add(from + i, amp * v * rise(t, 0.002) * std::exp(-t / decay) * tail(i, length));
    }
}

// A short burst of filtered noise: shell snaps, shaker, strike noise.
void burst(Track& track, double start, Filter filter, Noise& noise, double amp, double attack, double decay,
           double seconds) {
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        track.add(from + i,
                  amp * filter.run(noise.next()) * rise(t, attack) * std::exp(-t / decay) * tail(i, length));
    }
}

// ---------------------------------------------------------------- recipes

// A small wooden knock with a little snap on top.
void knock(Track& track, double start, double hz, double amp, uint64_t seed) {
    Noise noise(seed);
    Filter snap(Kind::BandPass, hz * 1.8, 1.5);
    int64_t from = samplesOf(start), length = samplesOf(0.09);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        phase += kTau * hz * (1 + 0.06 * std::exp(-t / 0.004)) / kRate;
        double v = std::sin(phase) * std::exp(-t / 0.012) +
                   0.3 * std::sin(2.7 * phase) * std::exp(-t / 0.006) +
                   0.6 * snap.run(noise.next()) * std::exp(-t / 0.002);
        track.add(from + i, amp * v * rise(t, 0.0008) * tail(i, length));
    }
}

// The oven timer: tick on the second, tock on the half.
void makeTick(Track& track) {
    knock(track, 0, 1900, 1, 11);
    knock(track, 0.5, 1300, 0.85, 12);
}

// A glockenspiel ding: a free bar's partials (1, 2.76, 5.40...) and a slightly detuned twin that
// makes it shimmer.
void makeBell(Track& track) {
    constexpr Partial kParts[]{{1, 1, 0.5},         {1.0035, 0.35, 0.45}, {2.0, 0.1, 0.3},
                               {2.756, 0.22, 0.18}, {5.404, 0.07, 0.07},  {8.933, 0.02, 0.03}};
    strike(track, 0, noteHz(88), 1, kParts, 0.0015, 1.48);
    Noise noise(13);
    burst(track, 0, Filter(Kind::BandPass, 5000, 1), noise, 0.15, 0.0005, 0.003, 0.03);
}

// A bubbly pop that jumps up in pitch.
void makePop(Track& track) {
    droplet(track, 0, 320, 1320, 0.018, 0.045, 1, 0.28);
}

// A soft, short tap for buttons and choices.
void makeClick(Track& track) {
    Noise noise(21);
    Filter snap(Kind::HighPass, 3000, 0.7);
    int64_t length = samplesOf(0.12);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double v = std::sin(kTau * 1650 * t) * std::exp(-t / 0.006) +
                   0.6 * std::sin(kTau * 880 * t) * std::exp(-t / 0.014) +
                   0.25 * snap.run(noise.next()) * std::exp(-t / 0.001);
        track.add(i, v * rise(t, 0.0006) * tail(i, length));
    }
}

// An egg: a few snaps of the shell over a dull knock, then the egg plops into the bowl.
void makeCrack(Track& track) {
    struct Snap {
        double at, hz, amp;
    };
    constexpr Snap kSnaps[]{{0, 2600, 1}, {0.021, 3400, 0.6}, {0.05, 2200, 0.8}, {0.083, 3000, 0.45}};
    Noise noise(31);
    for (const Snap& s : kSnaps)
        burst(track, s.at, Filter(Kind::BandPass, s.hz, 1.2), noise, 1.6 * s.amp, 0.0003, 0.005, 0.04);
    strike(track, 0, 420, 0.5, std::array{Partial{1, 1, 0.018}}, 0.001, 0.1);
    droplet(track, 0.2, 170, 420, 0.02, 0.045, 0.5, 0.16);
}

// Two crunchy bites: crackling crumbs over a low, rounded "nom".
void makeMunch(Track& track) {
    Noise noise(41);
    const double grainFall = std::exp(-1 / (0.0025 * kRate));
    for (double bite : {0.0, 0.24}) {
        Filter body(Kind::LowPass, 2600, 0.7), crisp(Kind::HighPass, 900, 0.7);
        double grain = 0;
        int64_t from = samplesOf(bite), length = samplesOf(0.17);
        for (int64_t i = 0; i < length; ++i) {
            double t = double(i) / kRate;
            // A new crumb breaks about every 5 ms.
            if (noise.next() > 1 - 2 / (0.005 * kRate)) grain = noise.between(0.5, 1);
            grain *= grainFall;
            double crumbs = crisp.run(body.run(noise.next())) * (0.35 + grain) * std::exp(-t / 0.055);
            double nom =
                0.35 * std::sin(kTau * 170 * t + 0.4 * std::sin(kTau * 340 * t)) * std::exp(-t / 0.04);
            track.add(from + i, (crumbs + nom) * rise(t, 0.004) * tail(i, length));
        }
    }
}

// Milk or flour running out: a wobbling stream with small bubbles in it.
void makePour(Track& track) {
    constexpr double kEnd = 1.45, kFadeOut = 0.35;
    auto level = [&](double t) {
        if (t >= kEnd) return 0.0;
        double out = t < kEnd - kFadeOut ? 1 : 0.5 + 0.5 * std::cos(kPi * (t - (kEnd - kFadeOut)) / kFadeOut);
        return rise(t, 0.08) * out;
    };
    Noise noise(51);
    Filter stream(Kind::BandPass, 950, 0.8), low(Kind::LowPass, 380, 0.7), soft(Kind::LowPass, 3500, 0.7);
    for (int64_t i = 0; i < track.size(); ++i) {
        double t = double(i) / kRate, w = noise.next();
        double wobble = 0.75 + 0.25 * std::sin(kTau * 7.3 * t + 0.8 * std::sin(kTau * 2.1 * t));
        track.add(i, soft.run(0.7 * stream.run(w) + 0.5 * low.run(w)) * wobble * level(t));
    }
    Noise when(52);
    for (double t = 0.06; t < kEnd - 0.1; t += when.between(0.035, 0.09)) {
        double hz = when.between(520, 900);
        droplet(track, t, hz, 1.6 * hz, 0.01, 0.012, when.between(0.12, 0.22) * level(t), 0.04);
    }
}

// A spoon going round in thick batter, one turn a second: a swish that swells and opens up as the
// spoon sweeps past, with a soft touch on the bowl. Noise and filters run round the ring twice so
// the filters' state at the seam is the state they would have on the next turn.
void makeStir(Track& track) {
    constexpr double kTurn = 1.0;
    int64_t n = track.size();
    Noise noise(61);
    std::vector<double> white(static_cast<size_t>(n));
    for (double& w : white)
        w = noise.next();
    Filter swish(Kind::BandPass, 700, 1.1), mush(Kind::LowPass, 300, 0.7), soft(Kind::LowPass, 2500, 0.7);
    for (int64_t i = 0; i < 2 * n; ++i) {
        int64_t k = i % n;
        double t = double(k) / kRate;
        double sweep = 0.5 - 0.5 * std::cos(kTau * t / kTurn);
        swish.tune(550 + 400 * sweep, 1.1);
        double w = white[size_t(k)];
        double v = soft.run(0.8 * swish.run(w) + 0.5 * mush.run(w)) * (0.3 + 0.7 * sweep * sweep);
        if (i >= n) track.add(k, v);
    }
    for (double t = 0.5 * kTurn; t < double(n) / kRate; t += kTurn)
        strike(track, t, 2900, 0.05, std::array{Partial{1, 1, 0.025}, Partial{2.4, 0.3, 0.01}}, 0.001, 0.15);
}

// Air swept past: noise through a band that rises and falls back.
void makeWhoosh(Track& track) {
    constexpr double kLength = 0.56;
    Noise noise(71);
    Filter band(Kind::BandPass, 350, 1.3), soft(Kind::LowPass, 5000, 0.7);
    int64_t length = samplesOf(kLength);
    for (int64_t i = 0; i < length; ++i) {
        double u = double(i) / double(length);
        double shape = u < 0.45 ? u / 0.45 : 1 - 0.6 * (u - 0.45) / 0.55;
        band.tune(350 * std::pow(2600.0 / 350, shape), 1.3);
        double env = std::pow(std::sin(kPi * std::pow(u, 0.8)), 2);
        track.add(i, 2.5 * soft.run(band.run(noise.next())) * env);
    }
}

// A rising run of little bells over a breath of air: magic, a task done.
void makeSparkle(Track& track) {
    constexpr int kNotes[]{84, 88, 91, 96, 93, 100, 98, 103, 100}; // a pentatonic climb
    constexpr Partial kTwinkle[]{{1, 1, 0.15}, {2.756, 0.2, 0.05}, {5.404, 0.05, 0.02}};
    Noise jitter(81);
    for (int k = 0; k < int(std::size(kNotes)); ++k)
        strike(track, 0.065 * k + jitter.between(0, 0.015), noteHz(kNotes[k]), 1 - 0.045 * k, kTwinkle, 0.002,
               0.5);
    Noise noise(82);
    Filter air(Kind::HighPass, 6500, 0.7);
    int64_t length = samplesOf(0.9);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double flutter = 0.5 + 0.5 * std::sin(kTau * 23 * t);
        track.add(i, 0.15 * air.run(noise.next()) * flutter * rise(t, 0.05) * std::exp(-t / 0.3) *
                         tail(i, length));
    }
}

// ---------------------------------------------------------------- music

struct Note {
    double beat, beats;
    int midi;
};

// The tune, two four-bar phrases over C G Am F | C G F G7.
constexpr Note kMelody[]{
    {0, 1, 76},    {1, 1, 79},      {2, 1, 84},  {3, 1, 79},               // C
    {4, 1, 74},    {5, 1, 79},      {6, 2, 83},                            // G
    {8, 1, 84},    {9, 1, 83},      {10, 1, 81}, {11, 1, 76},              // Am
    {12, 1, 77},   {13, 1, 81},     {14, 2, 84},                           // F
    {16, 0.5, 76}, {16.5, 0.5, 77}, {17, 1, 79}, {18, 1, 84}, {19, 1, 79}, // C
    {20, 1, 83},   {21, 1, 81},     {22, 1, 79}, {23, 1, 74},              // G
    {24, 1, 81},   {25, 1, 79},     {26, 1, 77}, {27, 1, 81},              // F
    {28, 1, 79},   {29, 1, 77},     {30, 2, 74}, // G7, stepping back up to the first E
};

struct Bar {
    int root;                 // bass
    std::array<int, 3> chord; // the plucked chord
};
constexpr std::array<Bar, kBars> kBarChords{{
    {48, {60, 64, 67}}, // C
    {43, {59, 62, 67}}, // G
    {45, {57, 60, 64}}, // Am
    {41, {57, 60, 65}}, // F
    {48, {60, 64, 67}}, // C
    {43, {59, 62, 67}}, // G
    {41, {57, 60, 65}}, // F
    {43, {59, 62, 65}}, // G7
}};

// Bass: root and fifth on beats 1 and 3; the last bar walks up into the C of the first.
std::vector<Note> bassLine() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars - 1; ++bar) {
        double b = bar * kBeatsPerBar;
        notes.push_back({b, 1.8, kBarChords[size_t(bar)].root});
        notes.push_back({b + 2, 1.8, kBarChords[size_t(bar)].root + 7});
    }
    double last = (kBars - 1) * kBeatsPerBar;
    notes.push_back({last, 1.8, 43});
    notes.push_back({last + 2, 0.9, 45});
    notes.push_back({last + 3, 0.9, 47});
    return notes;
}

void makeMusic(Track& track) {
    int64_t n = track.size();
    auto secondsAt = [](double beat) { return beat * kBeat; };

    // Lead: a soft mallet doubled by a quiet flute, with an echo a dotted eighth behind.
    Track lead(n, true);
    constexpr Partial kMallet[]{{1, 1, 0.45}, {2, 0.08, 0.2}, {4, 0.12, 0.06}};
    constexpr double kFlute[]{1, 0.15, 0.05};
    for (const Note& note : kMelody) {
        double hz = noteHz(note.midi);
        strike(lead, secondsAt(note.beat), hz, 0.3, kMallet, 0.003, secondsAt(note.beats) + 0.9);
        hold(lead, secondsAt(note.beat), hz, 0.1, secondsAt(note.beats) - 0.03,
             {.harmonics = kFlute, .attack = 0.04, .release = 0.08, .vibrato = 0.003});
    }
    const int64_t echoDelay = samplesOf(secondsAt(0.75));
    std::vector<double>& dry = lead.samples();
    std::vector<double>& out = track.samples();
    for (int64_t i = 0; i < n; ++i) {
        double echo = 0, gain = 1;
        for (int k = 1; k <= 4; ++k) {
            gain *= 0.32;
            echo += gain * dry[size_t(((i - k * echoDelay) % n + n) % n)];
        }
        out[size_t(i)] += dry[size_t(i)] + 0.6 * echo;
    }

    constexpr double kBass[]{1, 0.3, 0.1};
    for (const Note& note : bassLine())
        hold(track, secondsAt(note.beat), noteHz(note.midi), 0.32, secondsAt(note.beats),
             {.harmonics = kBass, .attack = 0.008, .sustain = 0.55, .decay = 0.15, .release = 0.06});

    // Oom-pah: the chord plucked on beats 2 and 4, a soft kick on 1 and 3, a shaker on every eighth.
    constexpr Partial kPluck[]{{1, 1, 0.3}, {2, 0.5, 0.15}, {3, 0.25, 0.08}, {4, 0.12, 0.05}};
    Noise noise(91);
    for (int bar = 0; bar < kBars; ++bar) {
        double b = bar * kBeatsPerBar;
        for (double beat : {1.0, 3.0})
            for (int midi : kBarChords[size_t(bar)].chord)
                strike(track, secondsAt(b + beat), noteHz(midi), 0.06, kPluck, 0.002, 0.45);
        for (double beat : {0.0, 2.0})
            droplet(track, secondsAt(b + beat), 130, 52, 0.025, 0.1, 0.3, 0.3);
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth)
            burst(track, secondsAt(b + eighth * 0.5), Filter(Kind::HighPass, 5000, 0.7), noise,
                  eighth % 2 ? 0.05 : 0.03, 0.003, 0.022, 0.08);
    }
}

// ---------------------------------------------------------------- finishing

struct Recipe {
    void (*make)(Track&);
    double peak; // of full scale
};
constexpr std::array<Recipe, kPlans.size()> kRecipes{{
    {makeTick, 0.55},
    {makeBell, 0.6},
    {makePop, 0.65},
    {makeClick, 0.5},
    {makeCrack, 0.6},
    {makeMunch, 0.6},
    {makePour, 0.45},
    {makeStir, 0.4},
    {makeWhoosh, 0.5},
    {makeSparkle, 0.5},
    {makeMusic, 0.5},
}};

// Removes any offset from zero, scales to the peak and rounds to 16 bits. A loop loses its mean
// (which keeps the seam); a one-shot goes through a gentle high-pass and ends on exact silence.
std::vector<int16_t> finish(std::vector<double>& s, double peak, bool loop) {
    if (loop) {
        double mean = 0;
        for (double v : s)
            mean += v;
        mean /= double(s.size());
        for (double& v : s)
            v -= mean;
    } else {
        const double keep = 1 - kTau * 15 / kRate;
        double x1 = 0, y1 = 0;
        for (double& v : s) {
            double y = v - x1 + keep * y1;
            x1 = v, y1 = y, v = y;
        }
        int64_t fade = std::min<int64_t>(samplesOf(0.01), int64_t(s.size()));
        for (int64_t i = 0; i < fade; ++i)
            s[s.size() - 1 - size_t(i)] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(fade));
    }
    double top = 0;
    for (double v : s)
        top = std::max(top, std::abs(v));
    double scale = top > 0 ? peak * 32767 / top : 0;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(s[i] * scale, -32767.0, 32767.0)));
    return out;
}

} // namespace

std::span<const SoundPlan> soundPlans() {
    return kPlans;
}

void useSynthesisedLengths(SoundClips& clips) {
    for (const SoundPlan& plan : kPlans)
        clips.set(std::string(plan.name), plan.seconds(), plan.loopable);
}

SynthesisedSound synthesise(std::string_view name) {
    for (size_t i = 0; i < kPlans.size(); ++i) {
        const SoundPlan& plan = kPlans[i];
        if (plan.name != name) continue;
        Track track(plan.samples, plan.loopable);
        kRecipes[i].make(track);
        return {std::string(plan.name), plan.loopable,
                finish(track.samples(), kRecipes[i].peak, plan.loopable)};
    }
    throw ContentError("no synthesised sound \"" + std::string(name) + "\"");
}

std::vector<SynthesisedSound> synthesiseAll() {
    std::vector<SynthesisedSound> all;
    all.reserve(kPlans.size());
    for (const SoundPlan& plan : kPlans)
        all.push_back(synthesise(plan.name));
    return all;
}

} // namespace platform
