// The grown-ups' corner of the real title scene: opened only through the gate, its two switches
// turning the player's settings over (the dump's app.settings, the pictures, the sound groups),
// kept in the player's file for the next run, the privacy link, the version, and "support us" as
// the one way to a rewarded video with its log lines.
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Label.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using gametest::GameFixture;
namespace fs = std::filesystem;

class Corner : public GameFixture {
  protected:
    Corner() { standIn(1, R"({"objects": [{"name": "Kitchen"}]})"); }

    // The closed corner is still in the scene but inactive, so it is looked up by its path and
    // asked whether it is active, not whether it exists.
    bool open() { return engine.findPath("Canvas/Corner")->activeInHierarchy(); }
    std::string frame(const char* name) {
        return engine.findPath(std::string("Canvas/Corner/") + name)->get<platform::Sprite>().frame();
    }
    nlohmann::json settings() { return dump()["app"]["settings"]; }
    // The button, then the gate's answer typed on its pad, as a grown-up does in any run.
    void openCorner(const std::string& before = "") {
        play(before + "click GrownUpsButton\n");
        // The answer can differ from run to run, so it is read from the dump. An answer of "42"
        // becomes a click on GateDigit4 and then one on GateDigit2.
        std::string answer = dump()["app"]["gate"]["answer"];
        // This guards the two index reads below. A fatal assertion leaves just this helper, not
        // the test that called it, so a caller that depends on the corner being open has to check
        // that itself.
        ASSERT_EQ(answer.size(), 2u) << "the gate is up";
        EXPECT_FALSE(open());
        play(std::string("click GateDigit") + answer[0] + "\nclick GateDigit" + answer[1] + "\n");
    }
};

TEST_F(Corner, ClosedAtFirstAndOpenedOnlyWhenTheGateIsPassed) {
    std::function<void()> waiting;
    // Replaces the gate with one that merely keeps the callback. The test can then look at the
    // moment between the press and the passing, and decide itself when the gate is passed.
    engine.app().setGate([&](std::function<void()> onPassed) { waiting = std::move(onPassed); });
    load(0);
    run(0.5);
    EXPECT_FALSE(open());
    play("click GrownUpsButton\n");
    EXPECT_FALSE(open()) << "the gate is up, not the corner";
    // Calling an empty std::function throws, so the test stops here if the button never reached
    // the gate.
    ASSERT_TRUE(waiting);
    waiting();
    EXPECT_TRUE(open());
    EXPECT_TRUE(logged("grown-ups: corner open"));
    EXPECT_EQ(engine.findPath("Canvas/Corner/Version")->get<platform::Label>().text, "version 1.0.0");
    play("click CornerClose\n");
    EXPECT_FALSE(open());
}

TEST_F(Corner, TheSwitchesTurnEachSettingOverAndThePicturesFollow) {
    load(0);
    openCorner("wait 0.5\n");
    ASSERT_TRUE(open());
    EXPECT_EQ(settings(), nlohmann::json({{"effects", true}, {"music", true}}));
    // One press and the state of both settings expected after it, so a switch that also turned the
    // other setting over would be noticed.
    struct Step {
        const char* click;
        bool effects, music;
    };
    // The steps build on one another: effects off, music off, effects on, music on. They pass
    // through all four combinations and end in the starting state, with each switch pressed in
    // both directions.
    for (Step s : {Step{"EffectsSwitch", false, true}, Step{"MusicSwitch", false, false},
                   Step{"EffectsSwitch", true, false}, Step{"MusicSwitch", true, true}}) {
        play(std::string("click ") + s.click + "\n");
        EXPECT_EQ(settings(), nlohmann::json({{"effects", s.effects}, {"music", s.music}})) << s.click;
        EXPECT_EQ(frame("EffectsSwitch"), s.effects ? "Corner-Effects-On" : "Corner-Effects-Off");
        EXPECT_EQ(frame("MusicSwitch"), s.music ? "Corner-Music-On" : "Corner-Music-Off");
        platform::Audio& audio = engine.system<platform::Audio>();
        EXPECT_EQ(audio.groupVolume(platform::SoundGroup::Effects), s.effects ? 1 : 0);
        EXPECT_EQ(audio.groupVolume(platform::SoundGroup::Music), s.music ? 1 : 0);
    }
    EXPECT_TRUE(logged("grown-ups: sound effects off"));
    EXPECT_TRUE(logged("grown-ups: music on"));
    EXPECT_EQ(engine.sceneIndex(), 0) << "no press went through the corner to the title";
}

TEST_F(Corner, TheSettingsAreKeptInThePlayersFileForTheNextRun) {
    // The process id keeps test processes running side by side out of each other's directory; the
    // removal below clears what an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("cupcake-corner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string file = (dir / "settings.json").string();
    auto store = [&](platform::Engine& e) {
        e.app().usePlayerSettingsStore(std::make_unique<platform::PlayerSettingsFile>(file),
                                       [&e](const std::string& line) { e.log().write(line); });
    };
    // The store is attached before the scene loads, so it is in place by the time a switch is
    // pressed.
    store(engine);
    load(0);
    openCorner("wait 0.5\n");
    play("click MusicSwitch\n");
    EXPECT_EQ(settings()["music"], false);
    // The file is read while the engine is still running, so the change must have been written by
    // the press itself and not at shutdown. Effects stay true and music is false.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    EXPECT_EQ(platform::parsePlayerSettings(text.str(), problem), (platform::PlayerSettings{true, false}));
    fs::remove_all(dir);
}

TEST_F(Corner, PrivacyAsksForTheLinkOfTheSettings) {
    load(0);
    openCorner("wait 0.5\n");
    play("click CornerPrivacy\n");
    // The expected link is taken from the settings, so a change of address there needs no change
    // here.
    EXPECT_EQ(dump()["app"]["opened"], nlohmann::json({engine.app().settings.privacyPolicyUrl}));
}

TEST_F(Corner, SupportUsPlaysTheRewardedVideoAndLogsItsOutcome) {
    load(0);
    openCorner("wait 1\n");
    play("click SupportUs\nwait 4\n");
    EXPECT_EQ(dump()["ads"]["rewardedShown"], 1);
    EXPECT_EQ(logCount("yes it show."), 1);
    EXPECT_EQ(logCount("no i not show."), 0);
    // Paced by the publisher: not shown, and the button hears so.
    engine.app().settings.advertMinimumGapSeconds = 120;
    // This press comes some four seconds after the first, well inside the gap of 120. The number
    // of videos shown stays at 1, and the refusal takes the same path as a failed video, which
    // brings the first "no i not show." line.
    play("click SupportUs\nwait 1\n");
    EXPECT_EQ(dump()["ads"]["rewardedShown"], 1);
    EXPECT_EQ(logCount("advert paced: rewardedVideo not shown"), 1);
    EXPECT_EQ(logCount("no i not show."), 1);
}

} // namespace
