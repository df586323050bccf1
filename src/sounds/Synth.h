// The building blocks every sound recipe is made of: a seeded noise source, a two-pole filter, a
// track that clips are mixed on, and the voices (struck, held and gliding tones, noise bursts,
// a little singing voice). Every voice starts with an attack ramp and ends with a release, so no
// note or effect clicks. Pure arithmetic, the same samples on every machine.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sounds {

// Samples a second of every rendered clip.
constexpr int kSoundRate = 44100;
constexpr double kRate = kSoundRate;

int64_t samplesOf(double seconds);
double noteHz(double midi);
// 0 to 1 along a half cosine over `seconds`.
double rise(double t, double seconds);
// 1, then to 0 along a half cosine over the last fifth of a voice: its end never clicks.
double tail(int64_t i, int64_t length);

// Seeded white noise, -1..1: the same seed gives the same stream everywhere.
class Noise {
  public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    double next();
    double between(double lo, double hi) { return lo + (hi - lo) * (next() + 1) / 2; }

  private:
    uint64_t state_;
};

// A two-pole filter; tune() may be called every sample for sweeps, the state carries on.
class Filter {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Filter(Kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }
    void tune(double hz, double q);
    double run(double x);

  private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
using Kind = Filter::Kind;

// A clip being made. On a ring (a loop), samples added past either end wrap round, so whatever
// rings past the end sounds at the start and the seam is as smooth as any other pair of samples.
class Track {
  public:
    Track(int64_t samples, bool ring) : s_(size_t(samples)), ring_(ring) {}
    int64_t size() const { return int64_t(s_.size()); }
    bool ring() const { return ring_; }
    void add(int64_t i, double v);
    std::vector<double>& samples() { return s_; }

  private:
    std::vector<double> s_;
    bool ring_;
};

struct Partial {
    double ratio, level, decay; // of the tone's frequency; decay: seconds to fall to 1/e
};

// A struck tone (bell, mallet, pluck): sine partials each dying away at its own rate.
void strike(Track& track, double start, double hz, double amp, std::span<const Partial> partials,
            double attack, double seconds);

struct HeldTone {
    std::span<const double> harmonics; // levels of 1, 2, 3... times the frequency
    double attack = 0.01;
    double sustain = 1, decay = 1; // falls from 1 towards sustain with that time
    double release = 0.08;
    double vibrato = 0; // depth as a fraction of the frequency, 5 times a second
};

// A held tone (flute, organ, bass): holds for `seconds`, then releases.
void hold(Track& track, double start, double hz, double amp, double seconds, const HeldTone& tone);

// A tone that glides from one pitch towards another as it dies away: pops, plops, bubbles, kicks.
void droplet(Track& track, double start, double fromHz, double toHz, double glide, double decay, double amp,
             double seconds);

// A short burst of filtered noise: shell snaps, grains, shakers, puffs.
void burst(Track& track, double start, Filter filter, Noise& noise, double amp, double attack, double decay,
           double seconds);

// A sine sweep from one pitch to another along a curve (shape 1: even in pitch), shaped by a
// raised-cosine envelope: chirps, whistles, boings.
void sweep(Track& track, double start, double fromHz, double toHz, double seconds, double amp,
           double shape = 1, double wobble = 0);

// A sung syllable: a buzzy tone through two formant bands ("hee", "ha"), its pitch gliding.
void syllable(Track& track, double start, double fromHz, double toHz, double seconds, double amp, double f1,
              double f2, Noise& noise);

} // namespace sounds
