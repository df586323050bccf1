// The OpenAL output on OpenAL's null driver (no sound card needed): the rendered clips loaded, what
// a source does on play, pause, resume, stop and volume, loop offsets, sources lent and taken back,
// the channel gains and the music's ducking, the mute switch, the engine's sound sources reaching
// it, and the silent fallback with its one log line.
#include "backend/audio/OpenAlDevice.h"
#include "backend/audio/Mix.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace backend;
using State = OpenAlDevice::State;

namespace {

// The game's rendered clips, as the start-up reads them.
const platform::SoundClips& gameClips() {
    static const platform::SoundClips clips = [] {
        platform::SoundClips c;
        c.loadFolder(CUPCAKE_SOUNDS_DIR);
        return c;
    }();
    return clips;
}

// One output for the file, with the game's clips loaded.
struct OpenAlFixture : ::testing::Test {
    static std::unique_ptr<OpenAlDevice> device;

    static void SetUpTestSuite() {
        setenv("ALSOFT_DRIVERS", "null", 1); // tests never make a sound
        device = std::make_unique<OpenAlDevice>();
        device->load(gameClips());
    }
    static void TearDownTestSuite() { device.reset(); }
    void TearDown() override {
        for (int source = 1; source <= 400; ++source) {
            device->stop(source);
            device->setChannel(source, platform::SoundChannel::Effects);
        }
        device->advance(10); // no ducking left over
        device->setMuted(false);
    }

    // The null driver plays in real time: waits for a clip to run out.
    static bool waitUntilIdle(int source) {
        for (int i = 0; i < 200 && device->state(source) != State::Idle; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return device->state(source) == State::Idle;
    }
};
std::unique_ptr<OpenAlDevice> OpenAlFixture::device;

} // namespace

TEST_F(OpenAlFixture, PlayPauseResumeAndStop) {
    EXPECT_FALSE(device->outputName().empty());
    EXPECT_EQ(device->state(1), State::Idle);
    device->play(1, "music", 0, true, 0.8f);
    EXPECT_EQ(device->state(1), State::Playing);
    EXPECT_FLOAT_EQ(device->gain(1), 0.8f);
    device->pause(1);
    EXPECT_EQ(device->state(1), State::Paused);
    device->play(1, "music", 5.25, true, 0.8f); // the platform resumes at the place it kept
    EXPECT_EQ(device->state(1), State::Playing);
    EXPECT_NEAR(device->offset(1), 5.25, 0.2);
    device->setVolume(1, 0.3f);
    EXPECT_FLOAT_EQ(device->gain(1), 0.3f);
    device->stop(1);
    EXPECT_EQ(device->state(1), State::Idle);
    device->pause(1); // nothing to pause
    device->setVolume(1, 1);
    EXPECT_EQ(device->state(1), State::Idle);
}

TEST_F(OpenAlFixture, OffsetsOfLoopsWrapAndOfOneShotsEnd) {
    struct Case {
        const char* clip;
        double offset;
        bool loop;
        bool plays;
        double at;
    };
    const Case cases[]{
        {"tick", 2.25, true, true, 0.25}, // 1-second loop, two turns on
        {"stir", 0.5, true, true, 0.5},   // within the first turn
        {"bell", 0.5, false, true, 0.5},  // a one-shot part-way
        {"bell", 1.5, false, false, 0},   // at its end: nothing left to play
        {"pop", -1, false, true, 0},      // before the start: from the start
        {"trumpet", 0, false, false, 0},  // no such clip: silence, no failure
    };
    int source = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.offset));
        device->play(++source, c.clip, c.offset, c.loop, 1);
        EXPECT_EQ(device->state(source), c.plays ? State::Playing : State::Idle);
        if (c.plays) {
            EXPECT_NEAR(device->offset(source), c.at, 0.15);
        }
    }
}

TEST_F(OpenAlFixture, PlayingAnotherClipReplacesTheFirst) {
    device->play(1, "music", 3, true, 1);
    device->play(1, "pop", 0, false, 1);
    EXPECT_EQ(device->state(1), State::Playing);
    EXPECT_LT(device->offset(1), 0.3);
    EXPECT_TRUE(waitUntilIdle(1)); // the pop ends; the music does not come back
}

// The music is streamed from its file: it must loop round its end, end when it does not loop, and
// carry on from where it was when a long frame let its queue run dry.
TEST_F(OpenAlFixture, TheStreamedMusicLoopsEndsAndSurvivesALongFrame) {
    const double length = gameClips().find("music")->seconds;
    ASSERT_GT(length, 60);
    device->play(1, "music", length - 0.2, true, 1);
    for (int frame = 0; frame < 30; ++frame) { // half a second of frames
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
        device->advance(1.0 / 60);
    }
    EXPECT_EQ(device->state(1), State::Playing);
    EXPECT_NEAR(device->offset(1), 0.3, 0.15) << "round the end to the start";

    device->play(2, "music", length - 0.2, false, 1);
    EXPECT_TRUE(waitUntilIdle(2)) << "a one-shot ends at the end";

    device->play(3, "music", 10, true, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500)); // no frames: the queue runs out
    EXPECT_EQ(device->state(3), State::Playing);
    double at = device->offset(3);
    EXPECT_GT(at, 10.5);
    EXPECT_LT(at, 12.6);
    device->pause(3);
    EXPECT_EQ(device->state(3), State::Paused);
    device->play(3, "music", 50, true, 1);
    EXPECT_NEAR(device->offset(3), 50, 0.15);
}

TEST_F(OpenAlFixture, SourcesAreLentAndTakenBack) {
    int before = device->voicesMade();
    for (int source = 100; source < 400; ++source) { // many more than OpenAL offers
        device->play(source, "click", 0, false, 1);
        EXPECT_EQ(device->state(source), State::Playing);
        device->stop(source);
    }
    EXPECT_LE(device->voicesMade() - before, 1);

    // A clip that ran out gives its source back too.
    device->play(1, "click", 0, false, 1);
    ASSERT_TRUE(waitUntilIdle(1));
    int made = device->voicesMade();
    device->play(2, "click", 0, false, 1);
    EXPECT_EQ(device->state(2), State::Playing);
    EXPECT_EQ(device->voicesMade(), made);
}

TEST_F(OpenAlFixture, MuteSilencesEverythingAndSourcesCarryOn) {
    device->play(1, "music", 0, true, 1);
    device->setMuted(true);
    EXPECT_TRUE(device->muted());
    EXPECT_EQ(device->masterGain(), 0);
    EXPECT_EQ(device->state(1), State::Playing);
    EXPECT_FLOAT_EQ(device->gain(1), 1);
    device->setMuted(false);
    EXPECT_EQ(device->masterGain(), 1);
}

TEST_F(OpenAlFixture, EveryRenderedClipIsLoaded) {
    EXPECT_TRUE(device->failedClips().empty());
    for (const auto& [name, clip] : gameClips().all())
        EXPECT_TRUE(device->hasClip(name)) << name;
}

TEST_F(OpenAlFixture, MusicSitsUnderTheEffectsAndDucksUnderAJingle) {
    device->setChannel(1, platform::SoundChannel::Music);
    device->play(1, "music", 0, true, 0.8f);
    EXPECT_FLOAT_EQ(device->gain(1), 0.8f * channelGain(platform::SoundChannel::Music));
    device->play(2, "pop", 0, false, 0.8f);
    EXPECT_FLOAT_EQ(device->gain(2), 0.8f) << "effects as the game set them";

    device->setChannel(3, platform::SoundChannel::Jingle);
    device->play(3, "done-kitchen", 0, false, 1);
    float before = device->gain(1), step = 0;
    for (int frame = 0; frame < 30; ++frame) { // half a second of frames
        device->advance(1.0 / 60);
        step = std::max(step, before - device->gain(1));
        before = device->gain(1);
    }
    EXPECT_FLOAT_EQ(device->duckGain(), Ducking::kDucked);
    EXPECT_FLOAT_EQ(device->gain(1), 0.8f * channelGain(platform::SoundChannel::Music) * Ducking::kDucked);
    EXPECT_LT(step, 0.1f) << "a ramp, not a jump";
    EXPECT_FLOAT_EQ(device->gain(2), 0.8f) << "effects never duck";

    device->setVolume(1, 0.3f); // the game's volume still counts while ducked
    EXPECT_FLOAT_EQ(device->gain(1), 0.3f * channelGain(platform::SoundChannel::Music) * Ducking::kDucked);
    device->stop(3);
    for (int frame = 0; frame < 60; ++frame)
        device->advance(1.0 / 60);
    EXPECT_FLOAT_EQ(device->duckGain(), 1);
    EXPECT_FLOAT_EQ(device->gain(1), 0.3f * channelGain(platform::SoundChannel::Music));
}

TEST(OpenAlLoad, AFileThatCannotBeReadIsListedAndPlaysNothing) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    OpenAlDevice device;
    platform::SoundClips clips;
    clips.set("ghost", 1, false, "/no/such/ghost.wav");
    clips.set("bell", 1.5, false, gameClips().find("bell")->file);
    device.load(clips);
    ASSERT_EQ(device.failedClips().size(), 1u);
    EXPECT_NE(device.failedClips()[0].find("ghost.wav"), std::string::npos);
    EXPECT_TRUE(device.hasClip("bell"));
    device.play(1, "ghost", 0, false, 1);
    EXPECT_EQ(device.state(1), State::Idle);
}

TEST_F(OpenAlFixture, TheEnginesSoundSourcesReachIt) {
    platform::Engine engine;
    engine.system<platform::Audio>().setDevice(std::make_unique<OpenAlDevice>());
    engine.system<platform::Audio>().loadClips(CUPCAKE_SOUNDS_DIR);
    auto& output = static_cast<OpenAlDevice&>(engine.system<platform::Audio>().device());
    auto& music = engine.create("BGS")->add<platform::SoundSource>();
    music.clip = "music";
    music.loop = true;
    music.playOnAwake = true;
    engine.tick({});
    const int id = 1; // the engine numbers its sources from 1
    EXPECT_EQ(output.state(id), State::Playing);
    music.setVolume(0.3f);
    EXPECT_FLOAT_EQ(output.gain(id), 0.3f);
    for (int i = 0; i < 60; ++i)
        engine.tick({});
    music.pause();
    EXPECT_EQ(output.state(id), State::Paused);
    music.play();
    EXPECT_EQ(output.state(id), State::Playing);
    EXPECT_NEAR(output.offset(id), 1.0, 0.2); // where the game's clock says it was
    engine.destroy(&music.object());
    engine.tick({});
    EXPECT_EQ(output.state(id), State::Idle);
}

TEST(OpenAudio, OpensTheOutputWithoutALogLine) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    platform::Log log;
    std::unique_ptr<SoundDevice> device = openAudio(log);
    EXPECT_NE(dynamic_cast<OpenAlDevice*>(device.get()), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(OpenAudio, NoOutputMeansSilenceAndOneLogLine) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    platform::Log log;
    std::unique_ptr<SoundDevice> device = openAudio(log, "no such output");
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<SilentSoundDevice*>(device.get()), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "sound off: no audio output \"no such output\"; the game plays silently");
    EXPECT_EQ(log.errorCount(), 0); // the game is fine without sound
    device->play(1, "music", 0, true, 1);
    device->setMuted(true); // the sound button still answers
    EXPECT_TRUE(device->muted());
}
