// The rendered sounds (the build's sound folder) measured as a machine can listen: every clip of
// the recipes there at its planned length, up to date, under -1 dBFS and above silence, starting
// with a ramp and ending in silence, loops without a seam, a music loop that is long, changing and
// free of note clicks, little harsh treble, the web build's lower rate, and every sound
// the scene files name, at the lengths the scenes' timing was made for.
#include "platform/media/WavFile.h"
#include "sounds/SoundSynth.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace sounds;

namespace {

constexpr double kMinusOneDb = 0.891; // -1 dBFS

struct Clip {
    sounds::ClipPlan plan;
    platform::WavSound wav;
};

// Read once for the whole file: the music alone is over a minute and a half of sound.
const std::vector<Clip>& clips() {
    static const std::vector<Clip> all = [] {
        std::vector<Clip> list;
        for (const ClipPlan& plan : clipPlans())
            list.push_back({plan, platform::readWav(std::string(CUPCAKE_SOUNDS_DIR) + "/" +
                                                    std::string(plan.name) + ".wav")});
        return list;
    }();
    return all;
}

const Clip& clip(std::string_view name) {
    for (const Clip& c : clips())
        if (c.plan.name == name) return c;
    throw std::runtime_error("no clip " + std::string(name));
}

double full(int16_t v) {
    return v / 32768.0;
}

double peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    double top = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        top = std::max(top, std::abs(full(s[i])));
    return top;
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += full(v) * full(v);
    return std::sqrt(sum / double(s.size()));
}

// A two-pole high-pass (Butterworth) at hz, run over the samples.
std::vector<double> highPass(const std::vector<double>& s, double hz) {
    double w = 2 * std::numbers::pi * hz / kSoundRate, cw = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
    double a0 = 1 + alpha, b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, a1 = -2 * cw / a0,
           a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double y = b0 * s[i] + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = s[i], y2 = y1, y1 = y;
        out[i] = y;
    }
    return out;
}

std::vector<double> asDouble(const std::vector<int16_t>& s) {
    std::vector<double> d(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        d[i] = full(s[i]);
    return d;
}

double energy(const std::vector<double>& s) {
    double e = 0;
    for (double v : s)
        e += v * v;
    return e;
}

} // namespace

TEST(RenderedSounds, EveryRecipeIsRenderedAtItsPlannedLength) {
    std::ifstream list(std::string(CUPCAKE_SOUNDS_DIR) + "/clips.txt");
    std::vector<std::string> listed;
    for (std::string line; std::getline(list, line);)
        listed.push_back(line.substr(0, line.find(' ')));
    ASSERT_EQ(listed.size(), clipPlans().size());
    int effects = 0, jingles = 0;
    for (size_t i = 0; i < clips().size(); ++i) {
        const Clip& c = clips()[i];
        SCOPED_TRACE(std::string(c.plan.name));
        EXPECT_EQ(listed[i], c.plan.name);
        EXPECT_EQ(c.wav.info.rate, kSoundRate);
        EXPECT_EQ(c.wav.info.frames, c.plan.samples());
        EXPECT_EQ(int64_t(c.wav.samples.size()), c.plan.samples());
        EXPECT_EQ(c.wav.info.looped, c.plan.loopable);
        // Exactly, not nearly: a headless run's playing times are the device's.
        EXPECT_EQ(c.wav.info.seconds(), c.plan.seconds);
        if (c.plan.jingle)
            ++jingles;
        else if (c.plan.name != "music")
            ++effects;
    }
    EXPECT_GE(effects, 30);
    EXPECT_GE(jingles, 8);
    EXPECT_GE(clip("music").plan.seconds, 90);
    EXPECT_TRUE(clip("music").plan.loopable);
}

TEST(RenderedSounds, TheFilesAreWhatTheRecipesMakeEveryTime) {
    for (const char* name : {"pop", "bite-2", "egg-crack-1", "done-kitchen", "stir"}) {
        SCOPED_TRACE(name);
        RenderedClip once = render(name), twice = render(name);
        EXPECT_TRUE(once.samples == twice.samples);
        EXPECT_TRUE(once.samples == clip(name).wav.samples) << "the build's file is out of date";
    }
    EXPECT_THROW(render("trumpet"), std::invalid_argument);
}

TEST(RenderedSounds, PeaksStayUnderMinusOneDbfsAndAboveSilence) {
    for (const Clip& c : clips()) {
        SCOPED_TRACE(std::string(c.plan.name));
        const std::vector<int16_t>& s = c.wav.samples;
        EXPECT_LE(peak(s), kMinusOneDb);
        EXPECT_GE(peak(s), 0.4);
        EXPECT_GE(rms(s), 0.03); // about -30 dB: clearly there
        double mean = 0;
        for (int16_t v : s)
            mean += full(v);
        EXPECT_LT(std::abs(mean / double(s.size())), 0.002);
    }
}

TEST(RenderedSounds, OneShotsStartAndEndInSilence) {
    for (const Clip& c : clips()) {
        if (c.plan.loopable) continue;
        SCOPED_TRACE(std::string(c.plan.name));
        const std::vector<int16_t>& s = c.wav.samples;
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        // The sound has died away by its last 30 ms: its end is not a cut-off tail.
        EXPECT_LT(peak(s, s.size() - size_t(kSoundRate * 0.03)), 0.01);
    }
}

TEST(RenderedSounds, EveryClipStartsWithARamp) {
    // A click is a jump: in the first millisecond no step between samples is more than -24 dB.
    const size_t first = kSoundRate / 1000;
    for (const Clip& c : clips()) {
        SCOPED_TRACE(std::string(c.plan.name));
        const std::vector<int16_t>& s = c.wav.samples;
        double step = 0;
        for (size_t i = 0; i < first; ++i)
            step = std::max(step, std::abs(full(s[i + 1]) - full(s[i])));
        EXPECT_LT(step, 0.06);
    }
}

TEST(RenderedSounds, LoopsJoinWithoutAClick) {
    for (const Clip& c : clips()) {
        if (!c.plan.loopable) continue;
        SCOPED_TRACE(std::string(c.plan.name));
        const std::vector<int16_t>& v = c.wav.samples;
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

TEST(RenderedSounds, TheMusicsNotesStartWithoutClicks) {
    // A note that starts without a ramp sprays energy up to the top of the range at its onset:
    // above 12 kHz, no 5 ms of the music rises over -45 dBFS.
    std::vector<double> top = highPass(highPass(asDouble(clip("music").wav.samples), 12000), 12000);
    const size_t window = kSoundRate / 200;
    double worst = 0, worstAt = 0;
    for (size_t i = 0; i + window < top.size(); i += window) {
        double e =
            std::sqrt(energy({top.begin() + long(i), top.begin() + long(i + window)}) / double(window));
        if (e > worst) worst = e, worstAt = double(i) / kSoundRate;
    }
    EXPECT_LT(20 * std::log10(worst), -45) << "at " << worstAt << " s";
}

TEST(RenderedSounds, TheMusicChangesAsItGoes) {
    // No eight bars (16 s) come back unchanged before the loop does: compared at every bar, any two
    // stretches differ (their correlation stays below 0.9). Every 8th sample is enough to tell.
    const std::vector<int16_t>& s = clip("music").wav.samples;
    const size_t bar = 2 * kSoundRate, span = 8 * bar, step = 8;
    const size_t bars = s.size() / bar;
    auto corr = [&](size_t a, size_t b) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < span; i += step) {
            double x = s[(a + i) % s.size()], y = s[(b + i) % s.size()];
            ab += x * y, aa += x * x, bb += y * y;
        }
        return ab / std::sqrt(aa * bb);
    };
    double most = 0;
    size_t at[2]{};
    for (size_t a = 0; a < bars; a += 2)
        for (size_t b = a + 2; b < bars; b += 2)
            if (double c = corr(a * bar, b * bar); c > most) most = c, at[0] = a, at[1] = b;
    EXPECT_LT(most, 0.9) << "bars " << at[0] << " and " << at[1];
}

TEST(RenderedSounds, LittleHarshTreble) {
    for (const Clip& c : clips()) {
        SCOPED_TRACE(std::string(c.plan.name));
        std::vector<double> s = asDouble(c.wav.samples);
        EXPECT_LT(energy(highPass(s, 6000)) / energy(s), 0.1);
    }
}

TEST(RenderedSounds, TheWebsLowerRateKeepsTheToneAndDropsWhatTheRateCannotHold) {
    auto tone = [](double hz, size_t n) {
        std::vector<int16_t> s(n);
        for (size_t i = 0; i < n; ++i)
            s[i] = int16_t(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * double(i) / kSoundRate)));
        return s;
    };
    std::vector<int16_t> low = reduceRate(tone(1000, 44101), 3, false);
    EXPECT_EQ(low.size(), 14701u);
    EXPECT_NEAR(peak(low, 100, low.size() - 100), 16000 / 32768.0, 0.01);
    std::vector<int16_t> high = reduceRate(tone(9000, 44100), 3, false);
    EXPECT_LT(peak(high, 100, high.size() - 100), 0.005);
    // A loop is filtered round its seam: a steady loop stays steady to its ends.
    std::vector<int16_t> steady = reduceRate(std::vector<int16_t>(1000, 5000), 3, true);
    EXPECT_EQ(*std::min_element(steady.begin(), steady.end()),
              *std::max_element(steady.begin(), steady.end()));
    // Every clip's length divides by its factor, so the web's playing times are the desktop's
    // exactly; the music, most of the download, goes at a quarter of the rate.
    for (const ClipPlan& plan : clipPlans()) {
        int factor = webRateFactor(plan);
        EXPECT_EQ(plan.samples() % factor, 0) << plan.name;
        EXPECT_EQ(factor, plan.name == "music" ? 4 : 3) << plan.name;
        EXPECT_EQ(double(plan.samples()) / kSoundRate,
                  double(plan.samples() / factor) / (kSoundRate / factor))
            << plan.name;
    }
}

namespace {

struct SceneSound {
    std::string scene, object, clip, channel;
    std::vector<std::string> variants;
};

std::vector<SceneSound> sceneSounds() {
    std::vector<SceneSound> found;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(CUPCAKE_ASSETS_DIR) + "/scenes")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        std::string scene = file.path().stem().string();
        auto walk = [&](auto& self, const nlohmann::json& o) -> void {
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "SoundSource")
                    found.push_back({scene, o.value("name", ""), c.value("clip", ""),
                                     c.value("channel", "effects"),
                                     c.value("variants", std::vector<std::string>{})});
            for (const auto& child : o.value("children", nlohmann::json::array()))
                self(self, child);
        };
        for (const auto& o : nlohmann::json::parse(in).value("objects", nlohmann::json::array()))
            walk(walk, o);
    }
    return found;
}

} // namespace

TEST(SceneSounds, EverySoundAFileNamesIsRendered) {
    std::vector<SceneSound> used = sceneSounds();
    ASSERT_GT(used.size(), 30u);
    std::set<std::string> made;
    for (const ClipPlan& plan : clipPlans())
        made.insert(std::string(plan.name));
    for (const SceneSound& s : used) {
        SCOPED_TRACE(s.scene + " " + s.object);
        EXPECT_TRUE(made.count(s.clip)) << "\"" << s.clip << "\" is not a rendered clip";
        for (const std::string& v : s.variants)
            EXPECT_TRUE(made.count(v)) << "variant \"" << v << "\" is not a rendered clip";
        if (!s.variants.empty()) {
            EXPECT_NE(std::ranges::find(s.variants, s.clip), s.variants.end());
        }
        EXPECT_EQ(s.channel == "jingle", clip(s.clip).plan.jingle)
            << "jingles, and only they, on the jingle channel";
        EXPECT_EQ(s.channel == "music", s.object == "BGS");
    }
}

TEST(SceneSounds, EachSoundObjectKeepsTheLengthTheScenesTimingWasMadeFor) {
    // Every variant of a source lasts as long as the source's one clip did, so a headless run sees
    // the same playing times whichever is chosen. (The music loops: its length is its own.)
    const std::map<std::string, double> lengths{
        {"Dip", 0.3},
        {"M", 1.5},
        {"FP", 1.5},
        {"PF", 0.6},
        {"NamF", 1.5},
        {"sugarP", 1.2},
        {"P", 0.3},
        {"Break", 0.4},
        {"SS", 2.0},
        {"Mi", 0.15},
        {"B", 0.15},
        {"F", 0.15},
        {"Su", 0.15},
        {"S", 0.15},
        {"Bu", 0.15},
        {"E", 0.15},
        {"TP", 1.2},
        {"Btn", 0.15},
        {"Tick", 1.0},
        {"Ting", 1.5},
        {"Click", 0.15},
        {"click", 0.3},
        {"Eat", 0.5},
        // The answers to taps on scenery.
        {"TapAnywhere", 0.15},
        {"TapTitle", 0.3},
        {"TapFridge", 0.3},
        {"TapPantry", 0.3},
        {"TapEggBox", 0.6},
        {"TapBowl", 0.3},
        {"TapTray", 0.3},
        {"TapOven", 0.3},
        {"TapDial", 0.15},
        {"TapPlate", 0.3},
        {"TapCupcake", 0.5},
        {"TapSwing1", 0.3},
        {"TapSwing2", 0.35},
        {"TapSwing3", 1.2},
        {"TapSwing4", 1.2},
        {"TapWindow", 0.35},
        {"AllGoneConfetti", 1.5},
        // The piping bag's squeezes, in turn.
        {"Squeeze", 0.6},
    };
    // Objects whose length differs between scenes.
    const std::map<std::pair<std::string, std::string>, double> inScene{
        {{"1-kitchen", "P1"}, 1.2},       {{"3-oven", "P1"}, 1.2},       {{"5-frosting", "P1"}, 1.2},
        {{"6-decoration", "P1"}, 1.5},    {{"4-choice", "P"}, 1.2},      {{"6-decoration", "P"}, 1.2},
        {{"4-choice", "P2"}, 1.2},        {{"6-decoration", "P2"}, 0.6}, {{"6-decoration", "Dip"}, 0.15},
        {{"6-decoration", "Click"}, 0.3},
    };
    for (const SceneSound& s : sceneSounds()) {
        if (s.object == "BGS" || s.channel == "jingle") continue;
        SCOPED_TRACE(s.scene + " " + s.object);
        auto here = inScene.find({s.scene, s.object});
        auto any = lengths.find(s.object);
        ASSERT_TRUE(here != inScene.end() || any != lengths.end())
            << "a new sound object: add its length here";
        double expected = here != inScene.end() ? here->second : any->second;
        std::vector<std::string> all = s.variants;
        all.push_back(s.clip);
        for (const std::string& name : all)
            EXPECT_EQ(clip(name).plan.seconds, expected) << name;
    }
}
