// Jingles: one on entering a scene, one each time the watched forward button grows from scale 0,
// on the jingle channel, and nothing else changed; in the real scenes, each scene greets with its
// own tune and every task's end is heard.
#include "support/GameFixture.h"

#include "platform/media/Sound.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Stands in for the audio output: it records each clip started and ignores pausing, stopping and
// volume.
struct Channels : platform::AudioDevice {
    std::vector<std::string>* plays;
    // The last channel set for each source. A source has to be given its channel before it plays,
    // or its entry lacks the "(jingle)" mark.
    std::map<int, platform::SoundChannel> channel;
    explicit Channels(std::vector<std::string>* p) : plays(p) {}
    void play(int source, const std::string& clip, double, bool, float) override {
        plays->push_back(clip + (channel[source] == platform::SoundChannel::Jingle ? " (jingle)" : ""));
    }
    void pause(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    void setChannel(int source, platform::SoundChannel c) override { channel[source] = c; }
};

class Jingles : public gametest::GameFixture {
  protected:
    std::vector<std::string> plays;
    // The recorder is installed in the constructor, before a test loads its scene, so jingles
    // played on entering are caught too.
    Jingles() { engine.system<platform::Audio>().setDevice(std::make_unique<Channels>(&plays)); }
    long count(const std::string& what) { return std::ranges::count(plays, what); }
};

// A jingle without "grows" plays on entering the scene; one with it watches the named object. The
// button starts at scale 0, the state from which growth counts.
constexpr const char* kScene = R"({"objects": [
  {"name": "Button", "scale": 0},
  {"name": "JingleIn", "components": [{"type": "SoundSource", "clip": "jingle-kitchen", "channel": "jingle"},
                                      {"type": "Jingle"}]},
  {"name": "JingleDone", "components": [{"type": "SoundSource", "clip": "done-kitchen", "channel": "jingle"},
                                        {"type": "Jingle", "grows": "Button"}]}
]})";

} // namespace

TEST_F(Jingles, OneOnEnteringAndOneEachTimeTheButtonGrowsFromZero) {
    standIn(1, kScene);
    load(1);
    frames(2);
    EXPECT_EQ(plays, std::vector<std::string>{"jingle-kitchen (jingle)"});
    auto& button = find("Button")->transform();
    // The smallest step away from 0 is enough to trigger the jingle; it does not wait for full
    // size.
    button.setLocalScale({0.01f, 0.01f, 0.01f}); // the pop-in tween's first frame
    frames(1);
    EXPECT_EQ(count("done-kitchen (jingle)"), 1);
    button.setLocalScale({1, 1, 1});
    frames(30);
    EXPECT_EQ(count("done-kitchen (jingle)"), 1) << "growing on is the same pop-in";
    button.setLocalScale({0, 0, 0});
    // The watcher needs a frame in which it sees the button at 0; without it the scale would go
    // from 1 to 0.5 and no new pop-in would be noticed.
    frames(1);
    button.setLocalScale({0.5f, 0.5f, 0.5f});
    frames(1);
    EXPECT_EQ(count("done-kitchen (jingle)"), 2) << "popping in again is heard again";
    // The jingle component outlives the object it watches and has to run on for two frames without
    // logging an error.
    engine.destroy(find("Button"));
    frames(2);
    EXPECT_EQ(engine.log().errorCount(), 0) << "a watched object that goes is no error";
}

TEST_F(Jingles, AButtonVisibleFromTheStartIsNotATaskDone) {
    std::string scene = kScene;
    // The ten characters replaced are exactly `"scale": 0`, whose first match is the button's own
    // entry. Changing how the scene text is spaced would break this search.
    scene.replace(scene.find("\"scale\": 0"), 10, "\"scale\": 1");
    standIn(1, scene);
    load(1);
    frames(10);
    EXPECT_EQ(count("done-kitchen (jingle)"), 0);
}

TEST_F(Jingles, EverySceneGreetsWithItsOwnTune) {
    useFakeAds();
    std::set<std::string> tunes;
    for (int scene = 0; scene <= 6; ++scene) {
        SCOPED_TRACE(scene);
        // Clearing the list for each scene makes the count below that scene's own, while the set
        // gathers the tunes of all seven. Two scenes sharing a tune would leave fewer than 7 in
        // it.
        plays.clear();
        load(scene);
        frames(2);
        long jingles =
            std::ranges::count_if(plays, [](const std::string& p) { return p.ends_with("(jingle)"); });
        EXPECT_EQ(jingles, 1);
        for (const std::string& p : plays)
            if (p.ends_with("(jingle)")) tunes.insert(p);
    }
    EXPECT_EQ(tunes.size(), 7u);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Jingles, EachTasksEndAndTheFinaleAreHeardWhenTheirButtonsPopIn) {
    useFakeAds();
    struct Case {
        int scene;
        const char* grows;
        const char* jingle;
    };
    // Scene 6 is listed twice because it has two endings: its button, and the text of the end
    // canvas for the finale.
    const Case cases[]{
        {1, "Button", "done-kitchen"},   {2, "Button", "done-moulds"},   {3, "Button", "done-oven"},
        {4, "Button", "done-choice"},    {5, "Button", "done-frosting"}, {6, "Button", "done-decoration"},
        {6, "EndCanvas/Text", "finale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jingle);
        load(c.scene);
        frames(2);
        // Drops the jingle heard on entering, so only what follows the growth is counted.
        plays.clear();
        std::string path = c.grows;
        // Any path other than "Button" is looked up as "Text", so a new case watching another
        // object needs its own branch here.
        platform::ObjectRef grown = path == "Button" ? find("Button") : find("Text");
        ASSERT_TRUE(grown);
        // Sets the scale by hand instead of playing the task through, so this tests the link
        // between button and jingle and not the way the task gets there.
        grown->transform().setLocalScale({0.2f, 0.2f, 0.2f});
        frames(1);
        EXPECT_EQ(count(std::string(c.jingle) + " (jingle)"), 1);
    }
}
