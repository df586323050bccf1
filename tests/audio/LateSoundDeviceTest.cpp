// The late-opened output: what sources play before it opens reaches the real output as it stands
// then (how far in, paused, volume, channel, mute; stopped and run-out ones not at all), and the
// clips reach it a few at a time, a clip asked for early at once.
#include "backend/audio/LateSoundDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace backend;

namespace {

// Writes down what it is asked.
struct Recorder final : SoundDevice {
    std::vector<std::string> calls;
    std::vector<std::string> loads; // clip names, in the order loaded
    bool muted_ = false;

    void load(const platform::SoundClips& clips) override {
        for (auto& [name, clip] : clips.all())
            loads.push_back(name + "=" + clip.file);
    }
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override {
        calls.push_back("play " + std::to_string(source) + " " + clip + " " +
                        std::to_string(offset).substr(0, 4) + (loop ? " loop " : " once ") +
                        std::to_string(volume).substr(0, 3));
    }
    void pause(int source) override { calls.push_back("pause " + std::to_string(source)); }
    void stop(int source) override { calls.push_back("stop " + std::to_string(source)); }
    void setVolume(int source, float volume) override {
        calls.push_back("volume " + std::to_string(source) + " " + std::to_string(volume).substr(0, 3));
    }
    void setChannel(int source, platform::SoundChannel channel) override {
        calls.push_back("channel " + std::to_string(source) + " " + std::to_string(int(channel)));
    }
    void advance(double) override { calls.push_back("advance"); }
    void setMuted(bool muted) override {
        muted_ = muted;
        calls.push_back(muted ? "mute" : "unmute");
    }
    bool muted() const override { return muted_; }
};

platform::SoundClips table(const std::string& musicFile = "music.wav") {
    platform::SoundClips clips;
    clips.set("bell", 1, false, "bell.wav");
    clips.set("music", 60, true, musicFile);
    clips.set("pop", 0.25, false, "pop.wav");
    clips.set("stir", 2, true, "stir.wav");
    clips.set("lengthOnly", 1, false); // no file: nothing to load
    return clips;
}

struct LateFixture : ::testing::Test {
    Recorder* out = nullptr;
    int opened = 0;
    LateSoundDevice late{[this] {
        ++opened;
        auto r = std::make_unique<Recorder>();
        out = r.get();
        return r;
    }};
};

} // namespace

TEST_F(LateFixture, SourcesReachTheOutputAsTheyStandWhenItOpens) {
    late.load(table());
    late.setChannel(1, platform::SoundChannel::Music);
    late.play(1, "music", 0, true, 0.5f); // plays on with game time
    late.play(2, "stir", 0.5, true, 1);   // paused part-way
    late.play(3, "bell", 0, false, 1);    // stopped
    late.play(4, "pop", 0, false, 1);     // a one-shot that runs out first
    late.play(5, "bell", 0, false, 1);    // a one-shot still playing, quieter now
    late.setVolume(5, 0.25f);
    late.setVolume(9, 1); // never played: nothing
    late.advance(0.5);
    late.pause(2);
    late.stop(3);
    late.advance(0.25);
    late.setMuted(true);
    EXPECT_TRUE(late.muted());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(late.output(), nullptr);

    EXPECT_TRUE(late.step(0)) << "clips are left to load";
    ASSERT_EQ(opened, 1);
    const std::vector<std::string> expected{
        "mute",
        "channel 1 1",
        "play 1 music 0.75 loop 0.5",
        "play 2 stir 1.00 loop 1.0",
        "pause 2",
        "play 5 bell 0.75 once 0.2",
    };
    EXPECT_EQ(out->calls, expected);
    EXPECT_EQ(out->loads, (std::vector<std::string>{"music=music.wav", "stir=stir.wav", "bell=bell.wav"}))
        << "only what plays, before it plays";

    // From now on every call goes straight through.
    out->calls.clear();
    late.advance(1.0 / 60);
    late.setMuted(false);
    late.stop(1);
    EXPECT_EQ(out->calls, (std::vector<std::string>{"advance", "unmute", "stop 1"}));
    EXPECT_FALSE(late.muted());
}

TEST_F(LateFixture, ClipsLoadAFewAtATimeAndAClipAskedForEarlyAtOnce) {
    late.load(table());
    EXPECT_TRUE(late.step(1)); // opens: nothing plays yet, so nothing loads
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->loads.empty());

    late.play(7, "pop", 0, false, 1); // before its turn
    EXPECT_EQ(out->loads, std::vector<std::string>{"pop=pop.wav"});
    EXPECT_EQ(out->calls.back(), "play 7 pop 0.00 once 1.0");

    EXPECT_TRUE(late.step(0)); // a budget of nothing still loads one
    EXPECT_EQ(out->loads.size(), 2u);
    EXPECT_FALSE(late.step(10)); // the rest, each once, in the table's order
    EXPECT_EQ(out->loads,
              (std::vector<std::string>{"pop=pop.wav", "bell=bell.wav", "music=music.wav", "stir=stir.wav"}));
    EXPECT_FALSE(late.step(10));

    // A new table: only the clip whose file changed loads again.
    late.load(table("music-2.wav"));
    EXPECT_FALSE(late.step(10));
    EXPECT_EQ(out->loads.back(), "music=music-2.wav");
    EXPECT_EQ(out->loads.size(), 5u);
    EXPECT_EQ(opened, 1);
}
