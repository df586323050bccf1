// The synthesised sounds measured as a machine can listen: lengths equal to the clip table's (so a
// run without a device keeps the same playing times), levels below clipping and above silence, no
// offset from zero, no click at a one-shot's ends or at a loop's seam, little harsh treble, the
// same samples on every run, and a clip for every name the scenes use.
#include "sounds/SoundSynth.h"

#include "platform/core/Errors.h"
#include "platform/media/Sound.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Made once for the whole file: the music alone is 16 seconds of sound.
const std::vector<SynthesisedSound>& sounds() {
    static const std::vector<SynthesisedSound> all = synthesiseAll();
    return all;
}

const SynthesisedSound& sound(std::string_view name) {
    for (const SynthesisedSound& s : sounds())
        if (s.name == name) return s;
    throw std::runtime_error("no sound " + std::string(name));
}

double peak(const std::vector<int16_t>& s) {
    int top = 0;
    for (int16_t v : s)
        top = std::max(top, std::abs(int(v)));
    return top / 32768.0;
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += double(v) * v;
    return std::sqrt(sum / double(s.size())) / 32768.0;
}

double mean(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += v;
    return sum / double(s.size()) / 32768.0;
}

// Share of the clip's energy above 6 kHz (a two-pole high-pass).
double trebleShare(const std::vector<int16_t>& s) {
    double w = 2 * std::numbers::pi * 6000 / kSoundRate, cw = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
    double a0 = 1 + alpha, b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, a1 = -2 * cw / a0,
           a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, all = 0, high = 0;
    for (int16_t v : s) {
        double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = v, y2 = y1, y1 = y;
        all += double(v) * v, high += y * y;
    }
    return high / all;
}

struct Expected {
    const char* name;
    double seconds;
    bool loopable;
};

// The game's sounds, as long as their scenes were made for.
constexpr Expected kExpected[]{
    {"tick", 1.0, true},    {"bell", 1.5, false},    {"pop", 0.3, false},   {"click", 0.15, false},
    {"crack", 0.4, false},  {"munch", 0.5, false},   {"pour", 1.5, false},  {"stir", 2.0, true},
    {"whoosh", 0.6, false}, {"sparkle", 1.2, false}, {"music", 16.0, true},
};

} // namespace

TEST(SoundSynth, EveryClipHasItsPlannedLengthAndTheClipTableAgrees) {
    ASSERT_EQ(soundPlans().size(), std::size(kExpected));
    SoundClips defaults, synthesised;
    useSynthesisedLengths(synthesised);
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.name);
        const SoundPlan& plan = soundPlans()[i];
        EXPECT_EQ(plan.name, e.name);
        EXPECT_EQ(plan.loopable, e.loopable);
        EXPECT_DOUBLE_EQ(plan.seconds(), e.seconds);
        const SynthesisedSound& s = sound(e.name);
        EXPECT_EQ(int64_t(s.samples.size()), plan.samples);
        EXPECT_EQ(s.loopable, e.loopable);
        // Exactly, not nearly: a headless run's playing times are the device's.
        for (const SoundClips* table : {&defaults, &synthesised}) {
            const SoundClip* clip = table->find(e.name);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->seconds, s.seconds());
            EXPECT_EQ(clip->loopable, e.loopable);
        }
    }
}

TEST(SoundSynth, LevelsAreBelowClippingAboveSilenceAndCentred) {
    for (const SynthesisedSound& s : sounds()) {
        SCOPED_TRACE(s.name);
        EXPECT_LE(peak(s.samples), 0.75); // headroom for several sounds at once
        EXPECT_GE(peak(s.samples), 0.3);
        EXPECT_GE(rms(s.samples), 0.02); // about -34 dB: clearly there
        EXPECT_LT(std::abs(mean(s.samples)), 0.001);
    }
}

TEST(SoundSynth, OneShotsStartAndEndInSilence) {
    for (const SynthesisedSound& s : sounds()) {
        if (s.loopable) continue;
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.samples.front(), 0);
        EXPECT_EQ(s.samples.back(), 0);
        // The sound has died away by its last 50 ms: its end is not a cut-off tail.
        int64_t n = int64_t(s.samples.size()), from = n - kSoundRate / 20;
        std::vector<int16_t> end(s.samples.begin() + from, s.samples.end());
        EXPECT_LT(peak(end), 0.01);
    }
}

TEST(SoundSynth, LoopsJoinWithoutAClick) {
    for (const SynthesisedSound& s : sounds()) {
        if (!s.loopable) continue;
        SCOPED_TRACE(s.name);
        const std::vector<int16_t>& v = s.samples;
        size_t n = v.size();
        // The step across the seam is no bigger than the steps just before and after it.
        int local = 0;
        for (size_t i = 0; i < 64; ++i) {
            local = std::max(local, std::abs(v[i + 1] - v[i]));
            local = std::max(local, std::abs(v[n - 1 - i] - v[n - 2 - i]));
        }
        int seam = std::abs(v[0] - v[n - 1]);
        EXPECT_LE(seam, local * 3 / 2 + 4) << "seam " << seam << ", steps nearby up to " << local;
    }
}

TEST(SoundSynth, LittleHarshTreble) {
    for (const SynthesisedSound& s : sounds()) {
        SCOPED_TRACE(s.name);
        EXPECT_LT(trebleShare(s.samples), 0.08);
    }
}

TEST(SoundSynth, SameSamplesEveryTime) {
    std::vector<SynthesisedSound> again = synthesiseAll();
    ASSERT_EQ(again.size(), sounds().size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].name, sounds()[i].name);
        EXPECT_TRUE(again[i].samples == sounds()[i].samples) << again[i].name;
    }
}

TEST(SoundSynth, UnknownNameIsAnErrorNamingIt) {
    try {
        synthesise("trumpet");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "no synthesised sound \"trumpet\"");
    }
}

TEST(SoundSynth, EveryClipTheScenesUseIsSynthesised) {
    std::set<std::string> used;
    auto walk = [&](auto& self, const nlohmann::json& j) -> void {
        if (j.is_object()) {
            if (j.value("type", "") == "SoundSource" && j.contains("clip"))
                used.insert(j["clip"].get<std::string>());
            for (const auto& item : j.items())
                self(self, item.value());
        } else if (j.is_array()) {
            for (const auto& item : j)
                self(self, item);
        }
    };
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(CUPCAKE_ASSETS_DIR) + "/scenes")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        walk(walk, nlohmann::json::parse(in));
    }
    ASSERT_FALSE(used.empty());
    std::set<std::string> made;
    for (const SoundPlan& plan : soundPlans())
        made.insert(std::string(plan.name));
    for (const std::string& clip : used)
        EXPECT_TRUE(made.count(clip)) << "scenes use \"" << clip << "\", which is not synthesised";
}
