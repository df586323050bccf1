// Sound sources: the playing state kept from clip lengths and game time (no device needed), pause
// and resume, looping, volume, what the audio device is told, and the clip table.
#include "platform/media/Sound.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

void run(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i)
        e.tick({});
}

// Writes down what the platform tells the device.
struct RecordingDevice : AudioDevice {
    std::vector<std::string>* calls;
    explicit RecordingDevice(std::vector<std::string>* c) : calls(c) {}
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override {
        calls->push_back("play " + std::to_string(source) + " " + clip + " at " +
                         std::to_string(int(offset * 60 + 0.5)) + (loop ? " loop" : "") + " volume " +
                         std::to_string(int(volume * 10 + 0.5)));
    }
    void pause(int source) override { calls->push_back("pause " + std::to_string(source)); }
    void stop(int source) override { calls->push_back("stop " + std::to_string(source)); }
    void setVolume(int source, float volume) override {
        calls->push_back("volume " + std::to_string(source) + " " + std::to_string(int(volume * 10 + 0.5)));
    }
};

struct SoundFixture : ::testing::Test {
    std::vector<std::string> device; // outlives the engine, which stops its sources as it goes
    Engine engine;
    SoundSource* tick = nullptr;

    void SetUp() override {
        engine.system<Audio>().setDevice(std::make_unique<RecordingDevice>(&device));
        engine.system<Audio>().clips().set("tick", 0.5, true); // 30 frames
        tick = &engine.create("Tick")->add<SoundSource>();
        tick->clip = "tick";
        run(engine, 1);
    }
};

TEST_F(SoundFixture, PlaysForTheClipsLength) {
    tick->play();
    run(engine, 29);
    EXPECT_TRUE(tick->isPlaying());
    run(engine, 1);
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 volume 10"}));
}

TEST_F(SoundFixture, PauseKeepsThePlaceAndPlayResumes) {
    tick->play();
    run(engine, 10);
    tick->pause();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_TRUE(tick->isPaused());
    run(engine, 100);
    tick->play(); // resumes with 20 frames left
    run(engine, 19);
    EXPECT_TRUE(tick->isPlaying());
    run(engine, 1);
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 volume 10", "pause 1",
                                                "play 1 tick at 10 volume 10"}));
}

TEST_F(SoundFixture, PlayWhilePlayingStartsOver) {
    tick->play();
    run(engine, 20);
    tick->play();
    run(engine, 29);
    EXPECT_TRUE(tick->isPlaying());
    run(engine, 1);
    EXPECT_FALSE(tick->isPlaying());
}

TEST_F(SoundFixture, LoopingPlaysUntilStopped) {
    tick->loop = true;
    tick->play();
    run(engine, 75);
    EXPECT_TRUE(tick->isPlaying());
    tick->pause();
    tick->play(); // resumes 15 frames into the third round
    tick->stop();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_FALSE(tick->isPaused());
    tick->stop(); // stopping a stopped source tells the device nothing
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 loop volume 10", "pause 1",
                                                "play 1 tick at 15 loop volume 10", "stop 1"}));
}

TEST_F(SoundFixture, PauseOfAnEndedOrStoppedSourceDoesNothing) {
    tick->pause();
    tick->play();
    run(engine, 40);
    tick->pause();
    EXPECT_FALSE(tick->isPaused());
    tick->play(); // from the start again
    EXPECT_EQ(device.back(), "play 1 tick at 0 volume 10");
}

TEST_F(SoundFixture, VolumeIsClampedAndPassedOn) {
    tick->setVolume(0.3f);
    tick->play();
    tick->setVolume(4);
    EXPECT_EQ(tick->volume(), 1);
    tick->setVolume(-1);
    EXPECT_EQ(tick->volume(), 0);
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 tick at 0 volume 3", "volume 1 10", "volume 1 0"}));
}

TEST_F(SoundFixture, UnknownClipIsLoggedAndNothingPlays) {
    tick->clip = "ding";
    tick->play();
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_TRUE(engine.log().contains("error: no sound clip \"ding\""));
    tick->clip.clear();
    tick->play();
    EXPECT_TRUE(engine.log().contains("error: sound source of \"Tick\" has no clip"));
    EXPECT_TRUE(device.empty());
}

TEST_F(SoundFixture, PlayOnAwakeAndDestructionReachTheDevice) {
    auto& music = engine.create("BGS")->add<SoundSource>();
    music.clip = "music";
    music.loop = true;
    music.playOnAwake = true;
    run(engine, 1);
    EXPECT_TRUE(music.isPlaying());
    engine.destroy(engine.find("BGS"));
    run(engine, 1);
    EXPECT_EQ(device, (std::vector<std::string>{"play 1 music at 0 loop volume 10", "stop 1"}));
}

TEST_F(SoundFixture, SourcesAreNumberedApartAndCopiesStartSilent) {
    tick->play();
    ObjectRef copy = engine.instantiate(engine.find("Tick"), {1, 0, 0});
    run(engine, 1);
    auto& other = copy->get<SoundSource>();
    EXPECT_FALSE(other.isPlaying());
    EXPECT_EQ(other.clip, "tick");
    other.play();
    EXPECT_EQ(device.back(), "play 2 tick at 0 volume 10");
}

TEST(SoundClips, DefaultsAndReplacement) {
    SoundClips clips;
    for (const char* name :
         {"tick", "bell", "pop", "click", "crack", "munch", "pour", "stir", "whoosh", "sparkle", "music"})
        ASSERT_NE(clips.find(name), nullptr) << name;
    EXPECT_TRUE(clips.find("music")->loopable);
    EXPECT_FALSE(clips.find("bell")->loopable);
    clips.set("bell", 2.25, false);
    EXPECT_EQ(clips.find("bell")->seconds, 2.25);
    EXPECT_EQ(clips.find("Bell"), nullptr);
    EXPECT_THROW(clips.set("pop", 0, false), ContentError);
    EXPECT_EQ(clips.find("pop")->seconds, 0.3);
}

TEST(SoundFields, VolumeMustBeFromZeroToOne) {
    struct NoReferences : ReferenceResolver {
        using ReferenceResolver::ReferenceResolver;
        ObjectRef resolve(const std::string&) const override { return {}; }
    };
    Engine engine;
    NoReferences refs(engine.registry());
    auto& s = engine.create("Dip")->add<SoundSource>();
    auto read = engine.registry().find("SoundSource")->fields.at("volume");
    read(s, 0.25, refs);
    EXPECT_EQ(s.volume(), 0.25f);
    EXPECT_THROW(read(s, 1.5, refs), ContentError);
    EXPECT_THROW(read(s, "loud", refs), ContentError);
    EXPECT_EQ(s.volume(), 0.25f);
}

} // namespace
