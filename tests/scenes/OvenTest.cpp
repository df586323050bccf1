// The oven scene from its real file: its start state, the bake chain from the timer knob checked
// frame by frame, the knob that works once, the oven button, the back key during the bake, and the
// whole scene played with the pointer alone, in-process and from its run script.
#include "batter/BatterFixture.h"

#include "scenes/Script33.h"

#include "platform/media/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"

namespace {

using battertest::BatterFixture;
using battertest::wrapped;
using gametest::expectNear;
using platform::Vec3;

class OvenScene : public BatterFixture {
  protected:
    void SetUp() override { load(3); }
    bool buttonOn(std::string_view name) { return find(name)->get<platform::Button>().enabled(); }
    bool steaming(std::string_view name) { return find(name)->get<platform::ParticleEffect>().isPlaying(); }
    // The tray dragged into the oven until it has landed.
    void trayIn() {
        // runUntil takes a time on the engine's clock, not a duration: if pour returns 2.0, the
        // second wait ends at 3.2.
        runUntil(1);
        double t = pour("Mould", {-0.47f, 0.3f, 0});
        runUntil(t + 1.2);
    }
    // Presses and releases the knob; returns the time of the frame in which it fired.
    double turnKnob() {
        press(position("BTSoi"));
        // Read between press and release, so that any time the release takes does not shift the
        // zero of the bake's timeline; the checks one frame before a step depend on it.
        double t = engine.time();
        release();
        return t;
    }
};

TEST_F(OvenScene, StartsOpenWaitingForTheTrayWithTheHintShownAtHalfASecond) {
    // Checking one frame early and again on time pins the hint to a single frame; several steps of
    // the bake are pinned the same way.
    runUntil(0.5 - kFrame);
    EXPECT_EQ(scale("hand"), Vec3(0, 0, 0));
    runUntil(0.5);
    EXPECT_EQ(scale("hand"), Vec3(1, 1, 1));
    EXPECT_EQ(frame("Oven"), "Microwave-Open");
    EXPECT_EQ(order("Oven"), 1);
    EXPECT_LT(order("Oven"), order("Mould")) << "the tray is seen inside the open oven";
    EXPECT_FALSE(find("bgg"));
    EXPECT_EQ(scale("BarBlack"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Bar").x, 0);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_FALSE(buttonOn("Btn"));
    EXPECT_FALSE(buttonOn("BTSoi")) << "the knob is pressed through \"Btn\", which wakes with the tray";
    EXPECT_EQ(find("Mould")->tag(), "Tray");
    Vec3 tray = find("Mould")->get<platform::Collider>().size();
    EXPECT_GE(tray.x, 1.2f);
    EXPECT_GE(tray.y, 1.2f);
    Vec3 knob = find("BTSoi")->get<platform::Collider>().size();
    EXPECT_GE(knob.x, 1.2f);
    EXPECT_GE(knob.y, 1.2f);
    EXPECT_EQ(angles("Soi"), Vec3(0, 0, 0));
    EXPECT_EQ(errors(), 0);
}

TEST_F(OvenScene, TheBakeRunsToItsTimelineFrameByFrame) {
    trayIn();
    ASSERT_TRUE(find("bgg"));
    ASSERT_TRUE(buttonOn("Btn"));
    double t = turnKnob();
    EXPECT_TRUE(sound("Tick").isPlaying()) << "0: ticking";
    EXPECT_FALSE(buttonOn("BTSoi"));

    runUntil(t + 0.5 - kFrame);
    EXPECT_EQ(angles("Soi").z, 0);
    EXPECT_EQ(angles("BTSoi").z, 0);
    runUntil(t + 0.5);
    // wrapped brings the angle into one positive turn, so -270 reads as -270 + 360 = 90.
    EXPECT_FLOAT_EQ(wrapped(angles("Soi").z), 90) << "0.5: the needle jumps to -270";
    runUntil(t + 2);
    // The turn goes from 0 at 0.5 to -270 at 3.5, so after 1.5 of its 3 seconds it is half done,
    // at -135.
    EXPECT_NEAR(angles("BTSoi").z, -135, 1e-3f) << "the knob turns evenly";

    runUntil(t + 3.5 - kFrame);
    EXPECT_TRUE(find("bgg"));
    EXPECT_EQ(frame("Mould"), "Bef-Bake");
    EXPECT_EQ(scale("BarBlack"), Vec3(0, 0, 0));
    runUntil(t + 3.5);
    EXPECT_NEAR(angles("BTSoi").z, -270, 1e-3f);
    EXPECT_FALSE(find("bgg")) << "3.5: the hint goes";
    EXPECT_EQ(frame("Mould"), "Aft-Bake") << "baked behind the closed door";
    // The oven's order is 4 while it is shut and 1 again when the door opens, which keeps the
    // tray's change to Aft-Bake out of sight.
    EXPECT_EQ(order("Oven"), 4);
    EXPECT_EQ(scale("BarBlack"), Vec3(1, 1, 1));
    runUntil(t + 5);
    // The needle goes from -270 at 3.5 to 0 at 6.5; half-way, at 5, it stands at -135, which wraps
    // to 225.
    EXPECT_NEAR(wrapped(angles("Soi").z), 225, 1e-3f) << "the needle runs back evenly";
    EXPECT_GT(scale("Bar").x, 0.5f);

    runUntil(t + 6.5 - kFrame);
    EXPECT_EQ(frame("Oven"), "Microwave-Close");
    EXPECT_FALSE(steaming("WS"));
    runUntil(t + 6.5);
    EXPECT_EQ(frame("Oven"), "Microwave-Open") << "6.5: the door opens";
    EXPECT_EQ(order("Oven"), 1);
    EXPECT_FALSE(sound("Tick").isPlaying());
    EXPECT_TRUE(sound("Ting").isPlaying());
    for (const char* steam : {"WS", "WS1", "WS2", "WS3"})
        EXPECT_TRUE(steaming(steam)) << steam;
    EXPECT_FLOAT_EQ(wrapped(angles("Soi").z), 0);
    EXPECT_FLOAT_EQ(scale("Bar").x, 1);

    runUntil(t + 6.7);
    EXPECT_EQ(angles("Mould").x, 0) << "the wobble begins at 6.7";
    runUntil(t + 7 - kFrame);
    expectNear(position("Mould"), {-0.47f, 0.72f, 0}, "still inside");
    runUntil(t + 7.5);
    // Compared without wrapped, which would turn 720 into 0 and hide whether the wobble ran at
    // all.
    EXPECT_FLOAT_EQ(angles("Mould").x, 720) << "four half turns about x";
    runUntil(t + 8 - kFrame);
    EXPECT_FALSE(steaming("P1"));
    runUntil(t + 8);
    expectNear(position("Mould"), {-0.47f, -1.83f, 0}, "8: out of the oven");
    EXPECT_TRUE(steaming("P1"));
    EXPECT_TRUE(sound("P1").isPlaying());

    runUntil(t + 9);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    runUntil(t + 9.5);
    EXPECT_GT(scale("Button").x, 0);
    runUntil(t + 10);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1)) << "10: the forward button is up";
    EXPECT_EQ(errors(), 0);
}

// The later presses come while the knob is turning, near t + 1, and after it has stopped, near t +
// 5. A second run would show as another tick, and the check at t + 11 leaves the first run time to
// end at 10.
TEST_F(OvenScene, TheKnobWorksOnce) {
    trayIn();
    double t = turnKnob();
    runUntil(t + 1);
    turnKnob();
    runUntil(t + 5);
    turnKnob();
    runUntil(t + 11);
    EXPECT_EQ(played("tick"), 1);
    EXPECT_NEAR(angles("BTSoi").z, -270, 1e-3f);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
}

// An early press must neither start the bake nor use up the knob: nothing ticks for four seconds,
// yet the same press works once the tray has landed.
TEST_F(OvenScene, TheKnobDoesNothingBeforeTheTrayIsIn) {
    runUntil(1);
    press(position("BTSoi"));
    release();
    runUntil(5);
    EXPECT_EQ(played("tick"), 0);
    EXPECT_EQ(angles("BTSoi"), Vec3(0, 0, 0));
    trayIn();
    turnKnob();
    EXPECT_EQ(played("tick"), 1);
}

TEST_F(OvenScene, TheOvenButtonWakesWithTheLandingAndSwitchesItselfOff) {
    press(position("Btn"));
    release();
    EXPECT_EQ(playedBy("Btn"), 0) << "off until the tray is in";
    trayIn();
    press(position("Btn"));
    release();
    EXPECT_EQ(playedBy("Btn"), 1);
    EXPECT_FALSE(buttonOn("Btn"));
    press(position("Btn"));
    release();
    EXPECT_EQ(playedBy("Btn"), 1);
}

TEST_F(OvenScene, TheBackKeyDuringTheBakeGoesToTheMouldsAndTheChainEndsQuietly) {
    trayIn();
    double t = turnKnob();
    runUntil(t + 4);
    pressBack();
    EXPECT_EQ(engine.sceneIndex(), 2);
    // The run goes from about t + 4 to t + 12, past the steps still due, such as the door at 6.5
    // and the button at 10. Errors are compared with the count at the change of scene, so only new
    // ones fail the test.
    long before = errors();
    run(8);
    EXPECT_EQ(errors(), before);
}

TEST_F(OvenScene, NextLoadsTheChoiceAndAsksForAnInterstitial) {
    auto& ads = useFakeAds();
    frames(1);
    find("Holder")->get<game::Script33>().next();
    EXPECT_EQ(ads.count("loadInterstitial"), 1);
    // next asks for the load at once, but the scene changes only in the following frame.
    EXPECT_EQ(engine.sceneIndex(), 3);
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 4);
}

TEST_F(BatterFixture, TheOvenPlayedWithThePointerFromTrayToChoice) {
    auto& ads = useFakeAds();
    // Set before the load, so an advert is ready when the forward button is tapped; the script
    // test below leaves this alone and checks the request for one instead.
    ads.interstitialReady = true;
    load(3);
    runUntil(1);
    // Released short of the oven, the tray comes back for another try.
    grab("Mould");
    // The release at y -1.5 lies between the tray's place at -3.0 and the oven at 0.3.
    moveHeld({-0.47f, -1.5f, 0});
    release();
    expectNear(position("Mould"), {-0.47f, -3.0f, 0}, "back", 1e-5f);
    double t = pour("Mould", {-0.47f, 0.3f, 0});
    runUntil(t + 1.5);
    press(position("BTSoi"));
    release();
    run(10.2);
    tap(position("Button"));
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 4);
    EXPECT_EQ(ads.count("showInterstitial"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(BatterFixture, TheOvenRunScriptPlaysTheSceneThrough) {
    auto& ads = useFakeAds();
    load(3);
    play(gametest::runScript("oven.script"));
    EXPECT_EQ(engine.sceneIndex(), 4);
    EXPECT_EQ(ads.count("loadInterstitial"), 1);
    EXPECT_EQ(errors(), 0);
}

} // namespace
