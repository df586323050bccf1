// The mixer's rules: the ducking ramp, and the balance of the game's rendered clips under the
// channel gains (the music about 6 dB under the effects, as heard).
#include "backend/audio/Mix.h"
#include "platform/media/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace backend;

namespace {

// The level of an effect as heard: the RMS of its loudest 100 ms.
double loudest(const std::vector<int16_t>& s, int rate) {
    size_t window = size_t(rate) / 10;
    std::vector<double> sums(s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        sums[i + 1] = sums[i] + double(s[i]) * s[i];
    double best = 0;
    for (size_t i = 0; i + 1 < s.size(); i += window / 4) {
        size_t end = std::min(s.size(), i + window);
        best = std::max(best, (sums[end] - sums[i]) / double(window));
    }
    return std::sqrt(best) / 32768;
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += double(v) * v;
    return std::sqrt(sum / double(s.size())) / 32768;
}

} // namespace

TEST(Ducking, RampsDownQuicklyAndBackSlowly) {
    Ducking d;
    EXPECT_EQ(d.advance(1.0 / 60, false), 1);
    int down = 0, up = 0;
    while (d.advance(1.0 / 60, true) > Ducking::kDucked)
        ++down;
    while (d.advance(1.0 / 60, false) < 1)
        ++up;
    EXPECT_NEAR(down + 1, Ducking::kDown * 60, 1.5);
    EXPECT_NEAR(up + 1, Ducking::kUp * 60, 1.5);
}

TEST(Mix, TheMusicSitsAboutSixDecibelsUnderTheEffects) {
    const std::string dir = CUPCAKE_SOUNDS_DIR;
    std::ifstream list(dir + "/clips.txt");
    std::vector<double> effects;
    double music = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string name, flag;
        words >> name;
        bool jingle = false;
        while (words >> flag)
            jingle = jingle || flag == "jingle";
        platform::WavSound wav = platform::readWav(dir + "/" + name + ".wav");
        if (name == "music")
            music = rms(wav.samples) * channelGain(platform::SoundChannel::Music);
        else if (!jingle)
            effects.push_back(loudest(wav.samples, wav.info.rate));
    }
    ASSERT_GE(effects.size(), 30u);
    ASSERT_GT(music, 0);
    std::nth_element(effects.begin(), effects.begin() + long(effects.size() / 2), effects.end());
    double under = 20 * std::log10(music / effects[effects.size() / 2]);
    EXPECT_NEAR(under, -6, 2) << "music against the middle effect, in dB";
    RecordProperty("musicUnderEffectsDb", std::to_string(under));
    // And the jingles' ducking takes it well under them.
    EXPECT_LT(20 * std::log10(Ducking::kDucked), -6);
}
