// The title scene from its real file: the opening, the title-text loop, the music and its return,
// the buttons, the back key, missing objects, and the objects kept across returns to the title.
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using gametest::GameFixture;
using platform::SoundSource;
using platform::Vec3;

// Notes every clip started on the device, so a restart can be told from a source left playing.
class RecordingAudio : public platform::AudioDevice {
  public:
    // The list belongs to the test and is held by reference. Only starts are recorded; whether a
    // sound is still playing is asked of its SoundSource, not of this device.
    explicit RecordingAudio(std::vector<std::string>& plays) : plays_(plays) {}
    void play(int, const std::string& clip, double, bool, float) override { plays_.push_back(clip); }
    void pause(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}

  private:
    std::vector<std::string>& plays_;
};

constexpr double kRise = 3.28 + 0.75 * (3.77 - 3.28); // halfway through the 2 s out-quad rise

class Title : public GameFixture {
  protected:
    std::vector<std::string> plays;

    Title() {
        // The device goes in before any test loads a scene, so even the first start of the music
        // is recorded.
        engine.system<platform::Audio>().setDevice(std::make_unique<RecordingAudio>(plays));
        standIn(1, R"({"objects": [{"name": "Kitchen"}]})");
    }
    Vec3 position(const char* name) { return find(name)->transform().position(); }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    SoundSource& sound(const char* name) { return find(name)->get<SoundSource>(); }
    long musicStarts() { return std::ranges::count(plays, std::string("music")); }

    // The real title file with one object left out.
    std::string titleWithout(const std::string& name) {
        std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/scenes/0-title.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        auto& objects = scene["objects"];
        // Only root objects are searched, and the first match is removed. The return follows the
        // erase directly because the erase invalidates the loop's iterator. If nothing matches,
        // the test is marked as failed and the whole scene is handed back.
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if ((*it)["name"] == name) {
                objects.erase(it);
                return scene.dump();
            }
        ADD_FAILURE() << "the title scene has no root object " << name;
        return scene.dump();
    }
};

TEST_F(Title, CakeJumpsIntoPlaceAndTheLayerAppearsWhenItLands) {
    load(0);
    runUntil(0.9);
    EXPECT_EQ(scale("Layer"), Vec3(0, 0, 0));
    Vec3 start = position("Cake");
    runUntil(1.5);
    EXPECT_GT(position("Cake").x, start.x) << "jumping";
    EXPECT_GT(position("Cake").y, 0.5f) << "in the air";
    runUntil(1.95);
    EXPECT_EQ(scale("Layer"), Vec3(0, 0, 0)) << "hidden until the cake lands";
    runUntil(2);
    EXPECT_EQ(position("Cake"), Vec3(0.12f, 0, 0));
    EXPECT_EQ(scale("Layer"), Vec3(1, 1, 1));
    // Six more seconds show that the jump is not repeated: the cake stays exactly where it landed.
    runUntil(8);
    EXPECT_EQ(position("Cake"), Vec3(0.12f, 0, 0));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Title, TextFallsToItsLineAndBouncesEveryTwoSeconds) {
    load(0);
    struct Sample {
        double time;
        double y;
    };
    const float startY = find("Text")->transform().position().y;
    // The text is on its line at even seconds and half-way up its 2 s rise at odd ones, because
    // the next fall starts before the rise can finish. The samples at 21 and 22 show that the loop
    // has not drifted after many rounds.
    for (Sample s : {Sample{0.9, startY}, Sample{2, 3.28}, Sample{3, kRise}, Sample{4, 3.28},
                     Sample{5, kRise}, Sample{6, 3.28}, Sample{21, kRise}, Sample{22, 3.28}}) {
        runUntil(s.time);
        EXPECT_NEAR(position("Text").y, s.y, 1e-4) << "at " << s.time << " s";
    }
    // Each fall bounces on the line: down to 3.28 and up again before the next rise.
    float lowest = 10, highest = 0;
    bool upAfterLow = false;
    // The loop watches frame by frame from 22, when the text is on its line, to just before the
    // landing at 24, which takes in one cut-off rise and the fall after it.
    while (engine.time() < 23.9) {
        frames(1);
        float y = position("Text").y;
        if (y < lowest) lowest = y;
        if (y > highest) highest = y;
        if (lowest < 3.29f && y > lowest + 0.01f) upAfterLow = true;
    }
    EXPECT_NEAR(lowest, 3.28, 0.02);
    EXPECT_TRUE(upAfterLow);
    EXPECT_LT(highest, 3.77) << "the next fall cuts the rise short";
    EXPECT_NEAR(position("Text").x, 0, 1e-6);
}

TEST_F(Title, MusicStartsLoopingAtFullVolume) {
    load(0);
    frames(1);
    EXPECT_TRUE(sound("BGS").isPlaying());
    EXPECT_EQ(sound("BGS").volume(), 1);
    run(120);
    EXPECT_TRUE(sound("BGS").isPlaying());
    // One start after two minutes means the music loops from that start and is not played again
    // each time it ends.
    EXPECT_EQ(musicStarts(), 1);
}

TEST_F(Title, ReturningWithTheMusicPlayingKeepsItAndSetsTheVolumeBack) {
    load(0);
    frames(1);
    // The reference is kept so that the later comparison proves it is the same object, not a new
    // one with the same name.
    platform::ObjectRef music = find("BGS");
    load(1);
    frames(1);
    sound("BGS").setVolume(0.3f); // as the kitchen does
    run(2);
    load(0);
    frames(1);
    EXPECT_EQ(find("BGS"), music);
    EXPECT_TRUE(sound("BGS").isPlaying());
    EXPECT_EQ(sound("BGS").volume(), 1);
    EXPECT_EQ(musicStarts(), 1) << "not started over";
}

TEST_F(Title, ReturningAfterTheMusicStoppedStartsItAgain) {
    load(0);
    frames(1);
    load(1);
    frames(1);
    sound("BGS").stop();
    load(0);
    frames(1);
    EXPECT_TRUE(sound("BGS").isPlaying());
    // The second start separates this case from the one above, where the source was still playing
    // and the count stayed at 1.
    EXPECT_EQ(musicStarts(), 2);
}

TEST_F(Title, ReturningToTheTitleKeepsOneMusicSourceOneFacadeOneHandlerSet) {
    platform::FakeAdverts& ads = useFakeAds();
    // With the load after the loop the title is entered four times, so copies piling up would show
    // in the counts of objects and handlers.
    for (int pass = 0; pass < 3; ++pass) {
        load(0);
        frames(2);
        load(1);
        frames(2);
    }
    load(0);
    frames(2);
    EXPECT_EQ(countNamed("BGS"), 1);
    EXPECT_EQ(countNamed("Ads"), 1);
    EXPECT_EQ(countNamed("Holder"), 1);
    EXPECT_EQ(ads.count("initialiseUnits"), 1) << "the facade is set up once";
    EXPECT_EQ(ads.count("addInterstitialHandler"), 1);
    // Loads may have been asked for already, so only the increase counts: each handler that
    // answers the closing asks for one more, and two handlers would give + 2.
    int before = ads.count("loadInterstitial");
    ads.fireInterstitial("onAdClosed");
    EXPECT_EQ(ads.count("loadInterstitial"), before + 1) << "one handler answers";
    EXPECT_EQ(logCount("handler onInterstitialEvent---onAdClosed   "), 1);
}

TEST_F(Title, PlayDuringTheOpeningLoadsTheKitchenAtOnce) {
    load(0);
    play("wait 0.5\nclick Play\n");
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_FALSE(find("Cake"));
    EXPECT_FALSE(find("Text"));
    // Six seconds take the clock past the cake's landing at 2 and several rounds of the text, when
    // leftover steps would reach for objects that are gone.
    run(6);
    EXPECT_EQ(engine.log().errorCount(), 0) << "the opening's tweens and routine end with the scene";
    EXPECT_TRUE(sound("BGS").isPlaying()) << "the music goes on";
}

TEST_F(Title, PrivacyButtonOpensThePolicyPageWithTheButtonSound) {
    engine.app().settings.privacyPolicyUrl = "https://example.org/kids-privacy";
    load(0);
    play("wait 3\nclick Privacy\n");
    EXPECT_EQ(engine.app().openedLinks(), std::vector<std::string>{"https://example.org/kids-privacy"});
    EXPECT_TRUE(sound("Dip").isPlaying());
    EXPECT_EQ(engine.sceneIndex(), 0);
}

// The link waits behind the gate; a script types on its pad by the buttons' names, as a grown-up.
TEST_F(Title, ThePrivacyPageOpensOnlyForTheGatesAnswer) {
    engine.app().settings.privacyPolicyUrl = "https://example.org/kids-privacy";
    load(0);
    play("wait 3\nclick Privacy\n");
    nlohmann::json gate = dump()["app"]["gate"];
    ASSERT_EQ(gate["open"], true);
    std::string answer = gate["answer"];
    // Any two digits other than the answer will do: 10 is used unless it is the answer, and then
    // 11.
    std::string wrong = answer == "10" ? "11" : "10";
    EXPECT_TRUE(dump()["app"]["launched"].empty());

    play(std::string("click GateDigit") + wrong[0] + "\nclick GateDigit" + wrong[1] + "\n");
    EXPECT_EQ(dump()["app"]["gate"]["open"], false);
    // The tolerance covers the frames that pass between the lock and the reading.
    EXPECT_NEAR(dump()["app"]["gate"]["lockedFor"].get<double>(), 10, 0.05);
    play("wait 1\nclick Privacy\nframes 1\n");
    EXPECT_EQ(dump()["app"]["gate"]["open"], false) << "locked";
    // With the earlier second this makes 10.5 s, just past the 10 s lock; the click before it came
    // with about 9 s left.
    play("wait 9.5\nclick Privacy\nframes 1\n");
    gate = dump()["app"]["gate"];
    ASSERT_EQ(gate["open"], true);
    EXPECT_NE(gate["answer"], "") << "a question again";
    answer = gate["answer"];
    play("tap @Play\n");
    EXPECT_EQ(engine.sceneIndex(), 0) << "the game under the gate gets nothing";
    EXPECT_EQ(engine.app().gate().typed().size(), 1u) << "Play lies under the pad: a tap there types a digit";
    play("key back\nwait 1\nclick Privacy\nframes 1\n");
    // The back key closed the gate and the click opened it anew, so the answer is read again; the
    // one read earlier belongs to the previous question.
    answer = dump()["app"]["gate"]["answer"];
    play(std::string("click GateDigit") + answer[0] + "\nclick GateDigit" + answer[1] + "\n");
    EXPECT_EQ(dump()["app"]["launched"], nlohmann::json::array({"https://example.org/kids-privacy"}));
    // Privacy was clicked four times: for the wrong answer, during the lock, after the lock and
    // after the back key. All four are recorded as asked for, but only the last was launched.
    EXPECT_EQ(engine.app().openedLinks().size(), 4u) << "every link the game asked for";
}

TEST_F(Title, TappingTheCakePlaysTheButtonSound) {
    load(0);
    play("wait 2.5\ntap @Cake\n");
    EXPECT_TRUE(sound("Dip").isPlaying());
    EXPECT_EQ(std::ranges::count(plays, sound("Dip").clip), 1);
}

class TitleQuit : public Title, public ::testing::WithParamInterface<double> {};

TEST_P(TitleQuit, BackKeyQuitsAtAnyTime) {
    load(0);
    // The wait stops one frame short so that the key comes at the named time. For 0.0 the target
    // is negative, so the key is pressed before any waiting.
    runUntil(GetParam() - platform::Engine::kFrameSeconds);
    pressBack();
    EXPECT_TRUE(engine.app().quitRequested());
    EXPECT_EQ(engine.sceneIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Times, TitleQuit, ::testing::Values(0.0, 0.5, 1.5, 2.0, 9.0));

TEST_F(Title, BackKeyQuitsThroughTheScriptAsWell) {
    load(0);
    play("wait 1.2\nkey back\nwait 5\n");
    EXPECT_TRUE(dump()["app"]["quit"].get<bool>());
    // Played to its end, the script would take more than 6 s.
    EXPECT_LT(engine.time(), 1.3) << "the run ends when the game quits";
}

// A missing object stops the step that needs it with one logged error; earlier steps stay done.
struct Missing {
    // The flags say what should still happen without the object. A missing object's own flag is
    // not read, so its value in that row has no effect.
    const char* object;
    bool textMoves;
    bool musicPlays;
};

class TitleMissing : public Title, public ::testing::WithParamInterface<Missing> {};

TEST_P(TitleMissing, StopsOnlyTheStepThatNeedsIt) {
    const Missing m = GetParam();
    standIn(0, titleWithout(m.object));
    load(0);
    runUntil(10);
    EXPECT_EQ(engine.log().errorCount(), 1);
    const std::string missing = m.object;
    if (missing != "Cake") {
        EXPECT_EQ(position("Cake"), Vec3(0.12f, 0, 0));
    }
    if (missing != "Text") {
        // 6.6 is the height at which the text waits; by 10 s a moving text is back on its line at
        // 3.28, so any other height counts as moved.
        EXPECT_EQ(position("Text").y != 6.6f, m.textMoves);
    }
    if (missing != "BGS") {
        EXPECT_EQ(sound("BGS").isPlaying(), m.musicPlays);
    }
}

// Without the cake neither the text nor the music starts, while a missing text or music source
// leaves the other one working.
INSTANTIATE_TEST_SUITE_P(Objects, TitleMissing,
                         ::testing::Values(Missing{"Cake", false, false}, Missing{"Text", false, true},
                                           Missing{"BGS", true, false}));

} // namespace
