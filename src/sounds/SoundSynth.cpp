// The clip table from the three recipe lists, and the finishing every clip goes through: no offset
// from zero, ramps at a one-shot's ends, scaling to its peak, rounding to 16 bits.
#include "sounds/SoundSynth.h"

#include "sounds/Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sounds {

namespace {

constexpr double kPi = std::numbers::pi;

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = [] {
        std::vector<Recipe> list;
        for (auto part : {effectRecipes(), jingleRecipes(), musicRecipes()})
            list.insert(list.end(), part.begin(), part.end());
        return list;
    }();
    return all;
}

// A loop loses its mean (which keeps the seam); a one-shot goes through a gentle high-pass and
// gets a short fade at each end, so it starts and ends on silence whatever its voices did.
std::vector<int16_t> finish(std::vector<double>& s, double peak, bool loop) {
    if (loop) {
        double mean = 0;
        for (double v : s)
            mean += v;
        mean /= double(s.size());
        for (double& v : s)
            v -= mean;
    } else {
        const double keep = 1 - 2 * kPi * 15 / kRate;
        double x1 = 0, y1 = 0;
        for (double& v : s) {
            double y = v - x1 + keep * y1;
            x1 = v, y1 = y, v = y;
        }
        int64_t in = std::min<int64_t>(samplesOf(0.002), int64_t(s.size()));
        for (int64_t i = 0; i < in; ++i)
            s[size_t(i)] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(in));
        int64_t out = std::min<int64_t>(samplesOf(0.01), int64_t(s.size()));
        for (int64_t i = 0; i < out; ++i)
            s[s.size() - 1 - size_t(i)] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(out));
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

std::span<const ClipPlan> clipPlans() {
    static const std::vector<ClipPlan> plans = [] {
        std::vector<ClipPlan> list;
        for (const Recipe& r : recipes())
            list.push_back(r.plan);
        return list;
    }();
    return plans;
}

RenderedClip render(std::string_view name) {
    for (const Recipe& r : recipes()) {
        if (r.plan.name != name) continue;
        Track track(r.plan.samples(), r.plan.loopable);
        r.make(track);
        return {std::string(name), r.plan.loopable, finish(track.samples(), r.peak, r.plan.loopable)};
    }
    throw std::invalid_argument("no sound recipe \"" + std::string(name) + "\"");
}

int webRateFactor(const ClipPlan& plan) {
    constexpr double kLongLoop = 30; // seconds
    return plan.loopable && plan.seconds >= kLongLoop && plan.samples() % 4 == 0 ? 4 : 3;
}

std::vector<int16_t> reduceRate(const std::vector<int16_t>& samples, int factor, bool loop) {
    // A windowed sinc, cut off at 0.45 of the new rate.
    const int half = 12 * factor;
    std::vector<double> taps(size_t(2 * half + 1));
    double sum = 0;
    for (int k = -half; k <= half; ++k) {
        double x = 0.9 * k / factor;
        double sinc = k == 0 ? 1 : std::sin(kPi * x) / (kPi * x);
        double window = 0.42 + 0.5 * std::cos(kPi * k / half) + 0.08 * std::cos(2 * kPi * k / half);
        sum += taps[size_t(k + half)] = sinc * window;
    }
    int64_t n = int64_t(samples.size());
    std::vector<int16_t> out(size_t((n + factor - 1) / factor));
    for (int64_t j = 0; j < int64_t(out.size()); ++j) {
        double v = 0;
        for (int k = -half; k <= half; ++k) {
            int64_t i = factor * j + k;
            if (i < 0 || i >= n) {
                if (!loop) continue;
                i = ((i % n) + n) % n;
            }
            v += taps[size_t(k + half)] / sum * samples[size_t(i)];
        }
        out[size_t(j)] = int16_t(std::lround(std::clamp(v, -32767.0, 32767.0)));
    }
    return out;
}

} // namespace sounds
