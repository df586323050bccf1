// The voices of the sound recipes. Tones turn a unit phasor each sample rather than calling sin(),
// and gains shrink by a fixed factor a sample: far cheaper, and exact enough over any clip.
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * std::numbers::pi;
} // namespace

// Rounds to the nearest sample rather than truncating, so a length such as 2.8, which binary
// cannot hold exactly, does not come out one sample short.
int64_t samplesOf(double seconds) {
    return std::llround(seconds * kRate);
}

// Equal temperament around note 69 at 440 Hz: 81 gives 880 Hz, 57 gives 220 Hz. Fractional notes
// work too.
double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

// Raised-cosine fade from 0 to 1, at 0.5 halfway. The comparison comes first, so a zero fade time
// returns 1 and never divides by zero.
double rise(double t, double seconds) {
    return t >= seconds ? 1 : 0.5 - 0.5 * std::cos(kPi * t / seconds);
}

// Stays at 1, then fades over the last fifth: with length 1000 the fade starts at 800 and passes
// 0.5 at 900. Below five samples length / 5 is 0, so there is no fade and no division by zero for
// i inside the length.
double tail(int64_t i, int64_t length) {
    int64_t from = length - length / 5;
    if (i < from) return 1;
    return 0.5 + 0.5 * std::cos(kPi * double(i - from) / double(length - from));
}

double Noise::next() { // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits over 2^52 give 0 up to just under 2, so the result lies in [-1, 1). Each
    // call advances the state, so the order in which sounds draw from a shared Noise decides their
    // samples.
    return double(z >> 11) / double(1ull << 52) - 1.0;
}

// Sets the coefficients only and leaves the history run() keeps. All are divided by a0 here, so
// run() needs no division. q must be above zero.
void Filter::tune(double hz, double q) {
    // The clamp keeps w strictly between 0 and pi, where sin(w), and so alpha, stays positive.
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

double Filter::run(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must shift first, or both delays would hold the same sample.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void Track::add(int64_t i, double v) {
    int64_t n = size();
    if (i < 0 || i >= n) {
        if (!ring_) return;
        // % keeps the sign of i, hence the second step: with n = 100, -3 becomes 97 and 250
        // becomes 50. A note running past a loop's end thus sounds on at its start.
        i = ((i % n) + n) % n;
    }
    s_[size_t(i)] += v;
}

void strike(Track& track, double start, double hz, double amp, std::span<const Partial> partials,
            double attack, double seconds) {
    // One partial as a point on the unit circle, turned by a fixed step each sample. It starts at
    // angle zero, so its sine starts from silence.
    struct Voice {
        double c = 1, s = 0, stepC, stepS, gain, fall;
    };
    std::vector<Voice> voices;
    for (const Partial& p : partials) {
        if (hz * p.ratio > kRate * 0.45) continue; // nothing above what the rate can hold
        double w = kTau * hz * p.ratio / kRate;
        // fall is the gain lost per sample, chosen so that after p.decay seconds the level is down
        // to 1/e, about 37%.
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
            // The new cosine waits in a temporary because the sine update still needs the old one.
            double c = o.c * o.stepC - o.s * o.stepS;
            o.s = o.s * o.stepC + o.c * o.stepS;
            o.c = c;
            o.gain *= o.fall;
        }
        track.add(from + i, amp * v * rise(double(i) / kRate, attack) * tail(i, length));
    }
}

// The release is added after seconds, so the note occupies seconds + tone.release on the track.
void hold(Track& track, double start, double hz, double amp, double seconds, const HeldTone& tone) {
    int64_t from = samplesOf(start), length = samplesOf(seconds + tone.release);
    const double w = kTau * hz / kRate, stepC = std::cos(w), stepS = std::sin(w);
    const double fall = std::exp(-1 / (tone.decay * kRate));
    double c = 1, s = 0, decayed = 1;
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double v = 0, hc = c, hs = s;
        // Harmonic k + 1 comes from multiplying the previous one by the base phasor, so no further
        // sine calls are needed. The loop stops at the first harmonic above 0.45 of the rate.
        for (size_t k = 0; k < tone.harmonics.size() && hz * double(k + 1) < kRate * 0.45; ++k) {
            v += tone.harmonics[k] * hs;
            double nc = hc * c - hs * s;
            hs = hs * c + hc * s;
            hc = nc;
        }
        // Settles from full level towards sustain: with sustain 0.4, one decay time gives 0.4 +
        // 0.6 * 0.37, about 0.62.
        double env = rise(t, tone.attack) * (tone.sustain + (1 - tone.sustain) * decayed);
        if (t > seconds) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - seconds) / tone.release));
        track.add(from + i, amp * v * env);
        decayed *= fall;
        double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
        if (tone.vibrato > 0) { // the vibrato's tiny extra turn (small-angle rotation)
            // vibrato is a fraction of the pitch: 0.01 swings it by 1% either way, 5.2 times a
            // second, fading in over 0.3 s.
            double e = w * tone.vibrato * std::sin(kTau * 5.2 * t) * rise(t, 0.3);
            nc = c - e * s - e * e / 2 * c;
            s = s + e * c - e * e / 2 * s;
            c = nc;
        }
        // The small-angle rotation lengthens the phasor very slightly each time, which would build
        // up as a change in loudness on long notes.
        if (i % 4096 == 4095) { // keep the phasor on the unit circle
            double r = std::sqrt(c * c + s * s);
            c /= r, s /= r;
        }
    }
}

void droplet(Track& track, double start, double fromHz, double toHz, double glide, double decay, double amp,
             double seconds) {
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        // The phase is accumulated because the pitch moves. After glide seconds 37% of the gap is
        // left: 800 to 400 Hz has then reached about 547.
        phase += kTau * (toHz + (fromHz - toHz) * std::exp(-t / glide)) / kRate;
        double v = std::sin(phase) + 0.15 * std::sin(2 * phase);
        track.add(from + i, amp * v * rise(t, 0.003) * std::exp(-t / decay) * tail(i, length));
    }
}

// The filter is a copy, so the caller's keeps its history, while noise is shared and moves on by
// one draw per sample.
void burst(Track& track, double start, Filter filter, Noise& noise, double amp, double attack, double decay,
           double seconds) {
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        // The 1 ms floor on the attack prevents a click, since rise() with zero time would start
        // at full level.
        track.add(from + i, amp * filter.run(noise.next()) * rise(t, std::max(attack, 0.001)) *
                                std::exp(-t / decay) * tail(i, length));
    }
}

void sweep(Track& track, double start, double fromHz, double toHz, double seconds, double amp, double shape,
           double wobble) {
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double u = double(i) / double(length), t = double(i) / kRate;
        double hz =
            fromHz * std::pow(toHz / fromHz, std::pow(u, shape)) * (1 + wobble * std::sin(kTau * 18 * t));
        phase += kTau * hz / kRate;
        // Squared below, this starts and ends at zero with its peak in the middle, so no separate
        // fade is needed.
        double env = std::sin(kPi * u);
        track.add(from + i, amp * (std::sin(phase) + 0.2 * std::sin(2 * phase)) * env * env);
    }
}

void syllable(Track& track, double start, double fromHz, double toHz, double seconds, double amp, double f1,
              double f2, Noise& noise) {
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    Filter a(Kind::BandPass, f1, 4), b(Kind::BandPass, f2, 5), breath(Kind::BandPass, 3500, 1.5),
        soft(Kind::LowPass, 6000, 0.7);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double u = double(i) / double(length), t = double(i) / kRate;
        double hz = fromHz + (toHz - fromHz) * u;
        phase += hz / kRate;
        // Phase here counts cycles, not radians, and is kept in [0, 1) because the pulse is
        // centred on 0.5.
        phase -= std::floor(phase);
        // A soft-edged pulse: rich in harmonics for the formants to shape, but no hard edges.
        double buzz = std::exp(-std::pow((phase - 0.5) * 14, 2)) - 0.125;
        double v = soft.run(a.run(buzz) * 1.2 + b.run(buzz) * 0.9 + 0.03 * breath.run(noise.next()));
        // The sine reaches zero at u = 1 / 1.15, so the last 13% or so of the length is silent.
        double env = rise(t, 0.012) * std::sin(kPi * std::min(1.0, u * 1.15)) * tail(i, length);
        track.add(from + i, amp * v * std::max(0.0, env));
    }
}

} // namespace sounds
