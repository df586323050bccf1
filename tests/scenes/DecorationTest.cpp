// The decoration scene from its real file, played with real input: the opening with the chosen
// cupcake and cream, the video advert on every entry, the panels, decorating to the finish, the
// finish timeline, eating three bites a tap, restoring with an interstitial, the end moves and the
// store link, the back key, and the frames every earlier choice can ask for.
#include "eating/EatScript.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/KeyframeAnimator.h"
#include "scenes/Script3.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// A choice on each of the panels before the ears, then on the ears.
constexpr const char* kDecorateBeforeEars = R"(
wait 2.2
click HornBtn
click HornChoice-1
click CreamBtn
click CreamChoice-2
click EyeBtn
click EyeChoice-3
)";
// The ears come last, so the ear choice is the fourth kind and the one that completes the
// decoration. Tests that must stop at three kinds use the shorter script alone.
const std::string kDecorate = std::string(kDecorateBeforeEars) + "click EarBtn\nclick EarChoice-0\n";

// Shared ground for tests of scene 6. Loading is left to each test, because many must first set
// the choices, the adverts or an altered scene file, and these have to be in place before the
// scene opens.
class Decoration : public GameFixture {
  protected:
    Decoration() {
        // The scenes that can be entered from here: Home goes to 0, Reply to 1 and the back key to
        // 5.
        for (int n : {0, 1, 5})
            standInWhenMissing(n, R"({"objects": [{"name": "Elsewhere"}]})");
    }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
    std::string frameOf(const char* name) { return find(name)->get<platform::Sprite>().frame(); }
    bool animating(const char* name) { return find(name)->get<platform::KeyframeAnimator>().enabled(); }
    // Counts the EatScript components on Bg. The finish timeline adds them one at a time, so the
    // number tells how far it has come, and later how many bites one tap makes.
    int eatingPairs() {
        int n = 0;
        for (const auto& c : find("Bg")->components())
            n += dynamic_cast<game::EatScript*>(c.get()) != nullptr;
        return n;
    }
    // Bites are the children of Container, so this falls back to 0 once they are restored.
    int bites() { return find("Container")->transform().childCount(); }
    // Decorates with all four kinds and presses the finish button once it has grown; returns the
    // game time of the press.
    double decorateAndFinish() {
        play(kDecorate);
        play("wait 3.1");
        EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
        play("click Button");
        // The clock is read after the click has been played, so one frame is taken off to get back
        // to the press. The timeline tests measure their offsets from this value.
        return engine.time() - platform::Engine::kFrameSeconds;
    }
    // The real scene file with one object, at any depth, left out.
    std::string sceneWithout(const std::string& name) {
        std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/scenes/6-decoration.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        bool removed = false;
        // A std::function rather than auto, because the lambda has to call itself for nested
        // children.
        std::function<void(nlohmann::json&)> prune = [&](nlohmann::json& list) {
            for (auto it = list.begin(); it != list.end();) {
                if ((*it)["name"] == name) {
                    // erase returns the element after the removed one, so the loop must go on
                    // without stepping, or it would skip that element. The children of a removed
                    // object go with it.
                    it = list.erase(it), removed = true;
                    continue;
                }
                if (it->contains("children")) prune((*it)["children"]);
                ++it;
            }
        };
        prune(scene["objects"]);
        // Without this, a renamed object would leave the scene whole and the tests for a missing
        // object would run on the wrong setup.
        EXPECT_TRUE(removed) << "the decoration scene has no object " << name;
        return scene.dump();
    }
};

// Filled by position in the list of choices below, cake first and cream second.
struct Choice {
    int cake, cream;
};
class DecorationOpening : public Decoration, public ::testing::WithParamInterface<Choice> {};

TEST_P(DecorationOpening, ShowsTheChosenCupcakeAndCreamAndTheCupcakeJumpsIntoPlace) {
    // Both choices are set before loading, because the scene reads them when it opens.
    game::GameManager::Instance().Cake = GetParam().cake;
    game::GameManager::Instance().cream = GetParam().cream;
    load(6);
    frames(1);
    EXPECT_EQ(frameOf("CupCake"), "Cupcake-" + std::to_string(GetParam().cake));
    EXPECT_EQ(frameOf("Cream"), "Cream-" + std::to_string(GetParam().cream));
    Vec3 start = find("CupCake")->transform().position();
    // The samples lie around the jump: 0.95 is just before the 1 s delay ends, 1.5 is in the
    // middle of the movement and 2 is its end, where the position must match exactly.
    runUntil(0.95);
    EXPECT_EQ(find("CupCake")->transform().position(), start) << "waits 1 s";
    runUntil(1.5);
    EXPECT_NE(find("CupCake")->transform().position(), start);
    runUntil(2);
    EXPECT_EQ(find("CupCake")->transform().position(), Vec3(0, -1.19f, 0));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// Apart from the pair of zeros, cake and cream differ in each pair, so mixing up the two values
// would show the wrong frames.
INSTANTIATE_TEST_SUITE_P(Choices, DecorationOpening,
                         ::testing::Values(Choice{0, 0}, Choice{3, 1}, Choice{1, 4}, Choice{2, 3}));

TEST_F(Decoration, AsksForAVideoOnEveryEntry) {
    platform::FakeAdverts& ads = useFakeAds();
    // Only the default placement is ready at first. It is withdrawn later, to separate asking for
    // a video from showing one.
    ads.readyPlacements = {platform::VideoAdverts::kDefaultPlacement};
    load(6);
    frames(1);
    EXPECT_EQ(ads.count("show video"), 1);
    run(1);
    EXPECT_EQ(ads.count("show video"), 1) << "asked once per entry";
    // Leaves by the back key, so that the next load is a true return from another scene.
    play("hold back 0.1");
    ASSERT_EQ(engine.sceneIndex(), 5);
    load(6);
    frames(1);
    EXPECT_EQ(ads.count("show video"), 2);
    ads.readyPlacements.clear();
    // The third entry, this time from scene 6 itself. The readiness question is counted a third
    // time while the shown videos stay at two.
    load(6);
    frames(1);
    EXPECT_EQ(ads.count("isReady"), 3) << "asked again, though nothing is ready";
    EXPECT_EQ(ads.count("show video"), 2) << "shown only when ready";
}

TEST_F(Decoration, KindButtonsStartAnimatingOnceTheCupcakeHasLanded) {
    load(6);
    runUntil(2);
    // At 2 s the cupcake has just arrived and the four buttons must still be at rest. The check at
    // 2.2 s finds them started.
    for (const char* b : {"HornBtn", "EarBtn", "CreamBtn", "EyeBtn"})
        EXPECT_FALSE(animating(b)) << b;
    runUntil(2.2);
    for (const char* b : {"HornBtn", "EarBtn", "CreamBtn", "EyeBtn"})
        EXPECT_TRUE(animating(b)) << b;
    EXPECT_TRUE(find("Dip")->get<platform::SoundSource>().isPlaying());
}

TEST_F(Decoration, EachKindButtonShowsItsPanelAlone) {
    load(6);
    // The order matters: the numbers in Press below are indexes into this list, 0 for the horns up
    // to 3 for the ears.
    const std::vector<std::string> panels = {"HornPanel", "CreamPanel", "EyePanel", "EarPanel"};
    for (const std::string& p : panels)
        EXPECT_FALSE(engine.findPath("Canvas/" + p)->activeSelf());
    struct Press {
        const char* button;
        size_t shown;
    };
    // No press repeats the panel already open, so each one has to close the panel before it as
    // well as open its own. All four panels are checked after each press.
    for (Press p : {Press{"EyeBtn", 2}, Press{"HornBtn", 0}, Press{"EarBtn", 3}, Press{"CreamBtn", 1}}) {
        play(std::string("click ") + p.button);
        for (size_t i = 0; i < panels.size(); ++i)
            EXPECT_EQ(engine.findPath("Canvas/" + panels[i])->activeSelf(), i == p.shown)
                << p.button << " " << panels[i];
    }
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Decoration, FinishButtonAppearsOnlyAfterTheFourthKindHasLanded) {
    load(6);
    // Three of the four kinds, in another order than the shared script. The long wait at the end
    // shows that the button stays hidden however much time passes with one kind lacking.
    play(R"(
wait 2.2
click EarBtn
click EarChoice-2
click EyeBtn
click EyeChoice-1
click HornBtn
click HornChoice-0
wait 3
)");
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(frameOf("Kan"), "Ear-2");
    EXPECT_EQ(frameOf("Eye"), "Eyes-1");
    EXPECT_EQ(frameOf("Singh1"), "Horn-0");
    // The fourth kind. After 1.9 s its frame is already on the holder but the button has not begun
    // to grow. It is full size by 3.1 s, after the further 1.2 s wait.
    play("click CreamBtn\nclick CreamChoice-3\nwait 1.9");
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(frameOf("Cr"), "Decor-3");
    play("wait 1.2");
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    // Four choices were made but the message comes once, so completion is noticed a single time.
    EXPECT_EQ(logCount("DOne Sprite"), 1);
    EXPECT_EQ(find("ToppingParent")->transform().childCount(), 0) << "every copy is gone";
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Decoration, FinishRemovesTheToolsAndGrowsTheEndButtonsOneAfterTheOther) {
    load(6);
    // All later times in this test are offsets from this press, not from the loading of the scene.
    double t = decorateAndFinish();
    for (const char* gone : {"Button", "Canvas", "HornBtn", "EarBtn", "CreamBtn", "EyeBtn"})
        EXPECT_FALSE(find(gone)) << gone;
    EXPECT_TRUE(find("P1")->get<platform::ParticleEffect>().isPlaying());
    EXPECT_TRUE(find("P1")->get<platform::SoundSource>().isPlaying());
    EXPECT_FALSE(find("Kan")->tryGet<platform::KeyframeAnimator>());
    EXPECT_FALSE(find("Eye")->tryGet<platform::KeyframeAnimator>());
    // Right after the press the cupcake is not yet edible. The first pair arrives about a second
    // later.
    EXPECT_EQ(eatingPairs(), 0);

    // One moment of the timeline: seconds after the press, the number of eating pairs by then, and
    // which of the end objects have begun to grow.
    struct Sample {
        double at;
        int pairs;
        bool text, home, reply, rate; // growing or grown
    };
    // The samples sit just around the steps at 1, 1.5 and 2 s. At 1.6, for example, two pairs
    // exist and Reply has started while Rate is still at zero. A scale above zero is enough, since
    // the growth may be unfinished.
    for (Sample s : {Sample{0.95, 0, false, false, false, false}, Sample{1.1, 1, true, true, false, false},
                     Sample{1.6, 2, true, true, true, false}, Sample{2.1, 3, true, true, true, true}}) {
        runUntil(t + s.at);
        EXPECT_EQ(eatingPairs(), s.pairs) << "at " << s.at;
        EXPECT_EQ(scale("Text").x > 0, s.text) << "at " << s.at;
        EXPECT_EQ(scale("Home").x > 0, s.home) << "at " << s.at;
        EXPECT_EQ(scale("Reply").x > 0, s.reply) << "at " << s.at;
        EXPECT_EQ(scale("Rate").x > 0, s.rate) << "at " << s.at;
    }
    // At 2.1 s the last button is still growing, so none of the three may animate yet. They start
    // together, seen at 3.05 s.
    for (const char* b : {"Home", "Reply", "Rate"})
        EXPECT_FALSE(animating(b)) << b;
    runUntil(t + 3.05);
    for (const char* b : {"Home", "Reply", "Rate"})
        EXPECT_TRUE(animating(b)) << b << " after the last growth";
    EXPECT_EQ(scale("Text"), Vec3(1, 1, 1));
    EXPECT_EQ(eatingPairs(), 3);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Decoration, OneTapBitesThreeTimesAndRestoringRemovesEveryBite) {
    platform::FakeAdverts& ads = useFakeAds();
    load(6);
    double t = decorateAndFinish();
    // Past the whole finish timeline, so all three eating pairs are in place before the first tap.
    runUntil(t + 3.1);
    engine.log().clear();
    // Taken before the tap, as the origin for the timing of EatAgain.
    double firstBite = engine.time();
    play("tap 0.5 -1.5");
    // Each of the three pairs answers the same tap, which gives three messages and three bites,
    // all at one position.
    EXPECT_EQ(logCount("EatScript Here"), 3);
    EXPECT_TRUE(find("Eat")->get<platform::SoundSource>().isPlaying());
    EXPECT_EQ(bites(), 3);
    for (platform::Object* b : find("Container")->transform().children())
        EXPECT_EQ(b->transform().position(),
                  find("Container")->transform().children()[0]->transform().position());

    // EatAgain begins to grow about 5 s after the first bite and takes about 1 s. It is zero at
    // 4.9, still below its final 0.5 at 5.9 and exactly 0.5 at 6.02.
    runUntil(firstBite + 4.9);
    EXPECT_EQ(scale("EatAgain"), Vec3(0, 0, 0));
    runUntil(firstBite + 5.9);
    EXPECT_LT(scale("EatAgain").x, 0.5f);
    runUntil(firstBite + 6.02);
    EXPECT_EQ(scale("EatAgain"), Vec3(0.5f, 0.5f, 0.5f));

    play("tap 6 3.5"); // on the background, outside the cupcake
    EXPECT_EQ(logCount("EatScript Here"), 6) << "logs and sounds, bites nothing";
    EXPECT_EQ(bites(), 3);
    // A tap on the cupcake again, which adds three bites to the three already there. The miss
    // before it left the number unchanged.
    play("tap -1 0");
    EXPECT_EQ(bites(), 6);

    // Counted before the click and compared by difference, because interstitials may already have
    // been requested earlier in the scene.
    int loads = ads.count("loadInterstitial");
    play("click EatAgain");
    EXPECT_EQ(bites(), 0);
    EXPECT_EQ(countNamed("DepthMask(Clone)"), 0);
    EXPECT_TRUE(find("P2")->get<platform::ParticleEffect>().isPlaying());
    EXPECT_TRUE(find("P2")->get<platform::SoundSource>().isPlaying());
    EXPECT_EQ(ads.count("loadInterstitial"), loads + 1) << "none ready: the facade asks for one";

    // With one ready, the same button shows it. No bites are left at this point, so showing does
    // not depend on there being any to remove.
    ads.interstitialReady = true;
    play("click EatAgain");
    EXPECT_EQ(ads.count("showInterstitial"), 1);

    // Counts from zero again after the restore, so three bites mean the eating pairs are still
    // present and working.
    play("tap 0 -1");
    EXPECT_EQ(bites(), 3) << "the restored cupcake is bitten again";
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Decoration, RestoringWithoutBitesStillPlaysTheEffectAndAsksForAnInterstitial) {
    platform::FakeAdverts& ads = useFakeAds();
    load(6);
    frames(1);
    // Called directly on the component, because EatAgain has not grown after one frame and could
    // not be clicked.
    find("Holder")->get<game::Script3>().Re();
    EXPECT_TRUE(find("P2")->get<platform::SoundSource>().isPlaying());
    EXPECT_EQ(ads.count("isInterstitialReady"), 1);
}

TEST_F(Decoration, HomeAndReplyLeaveAndRateOpensTheStorePage) {
    struct Move {
        const char* button;
        int scene;
    };
    // The finish removes the tools for good, so each round loads the scene afresh and decorates
    // again. Rate expects 6 because opening the store page does not leave the scene.
    for (Move m : {Move{"Home", 0}, Move{"Reply", 1}, Move{"Rate", 6}}) {
        SCOPED_TRACE(m.button);
        load(6);
        double t = decorateAndFinish();
        runUntil(t + 3.1);
        play(std::string("click ") + m.button);
        EXPECT_EQ(engine.sceneIndex(), m.scene);
    }
    // Checked once after all three rounds. The list must hold exactly one link, so Home and Reply
    // have opened none.
    EXPECT_EQ(
        engine.app().openedLinks(),
        std::vector<std::string>{"https://store.example.com/store/apps/details?id=com.example.cupcake"});
}

TEST_F(Decoration, StorePageCarriesThePercentEncodedIdentifier) {
    // Mixes characters that must be encoded with ones that must not. The space becomes %20, the
    // plus %2B and ä its two UTF-8 bytes %C3%A4, while tilde, underscore, hyphen and dot stay as
    // they are.
    engine.app().settings.applicationId = "com.example.cup cake+ä/?&=#~_-.";
    // Ends in a slash, and the expected link has only one slash at the join.
    engine.app().settings.storeUrl = "https://shop.example.org/";
    load(6);
    frames(1);
    find("Holder")->get<game::Script3>().rate();
    EXPECT_EQ(engine.app().openedLinks(),
              std::vector<std::string>{"https://shop.example.org/store/apps/details?id="
                                       "com.example.cup%20cake%2B%C3%A4%2F%3F%26%3D%23~_-."});
}

TEST_F(Decoration, HoldingBackLoadsTheFrosting) {
    load(6);
    // The key stays down longer than the change of scene needs, and must still end at scene 5
    // rather than go further back.
    play("wait 1\nhold back 0.5");
    EXPECT_EQ(engine.sceneIndex(), 5);
}

TEST_F(Decoration, FinishStopsAtAMissingEarHolderAndNothingBecomesEdible) {
    // Without Kan no ear can land, so the fourth kind is never completed and the finish button
    // does not appear. The script therefore calls next itself.
    standIn(6, sceneWithout("Kan"));
    load(6);
    play(std::string(kDecorateBeforeEars) + "wait 3.1\ncall Holder.Script3.next\n");
    // Exactly one error also shows that the three choices before the call went through cleanly.
    // Stopping here on an empty log keeps back() below valid.
    ASSERT_EQ(engine.log().errorCount(), 1);
    EXPECT_EQ(log().back(), "error: no active object named \"Kan\"");
    EXPECT_FALSE(find("Canvas")) << "the steps before it stay done";
    EXPECT_TRUE(find("P1")->get<platform::SoundSource>().isPlaying());
    // Longer than the 3.05 s by which a normal finish is over, so anything still scheduled would
    // have shown itself.
    run(4);
    EXPECT_EQ(scale("Home"), Vec3(0, 0, 0));
    EXPECT_EQ(eatingPairs(), 0);
}

TEST_F(Decoration, PanelsWithTwoEntriesSetThoseAndStopAtTheThird) {
    std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/scenes/6-decoration.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // A reference into the parsed scene, so erasing entries changes the document that is dumped
    // below. If the field were not there, its size would be 0 and the next line would end the
    // test.
    nlohmann::json& panels = scene["objects"][0]["components"][0]["Panels"];
    ASSERT_EQ(panels.size(), 4u) << "the controller's panels are the first field of the first object";
    // Drops the entries at 2 and 3, which leaves the horn and cream panels at 0 and 1.
    panels.erase(panels.begin() + 2, panels.end());
    standIn(6, scene.dump());
    load(6);
    frames(1);
    auto shown = [&](const char* panel) {
        return engine.findPath(std::string("Canvas/") + panel)->activeSelf();
    };
    // Asks for index 1. Entries 0 and 1 are set before the missing entry 2 raises the error, so
    // the cream panel still opens.
    play("call Holder.Script3.C");
    EXPECT_FALSE(shown("HornPanel"));
    EXPECT_TRUE(shown("CreamPanel"));
    EXPECT_EQ(engine.log().errorCount(), 1);
    play("call Holder.Script3.H");
    EXPECT_TRUE(shown("HornPanel"));
    EXPECT_FALSE(shown("CreamPanel"));
    // Asks for index 3. The first two panels are closed and then the call stops, so no panel ends
    // up open.
    play("call Holder.Script3.EA");
    EXPECT_FALSE(shown("HornPanel") || shown("CreamPanel") || shown("EarPanel"))
        << "index 3 is never reached";
    // One error for each of the three calls, so a call ends at its first missing entry instead of
    // going on to the next.
    EXPECT_EQ(engine.log().errorCount(), 3);
}

TEST_F(Decoration, RestoringWithoutContainerDoesNothingAtAll) {
    platform::FakeAdverts& ads = useFakeAds();
    standIn(6, sceneWithout("Container"));
    load(6);
    frames(1);
    // Taken after the scene has opened, so that the comparison at the end covers the restore call
    // alone.
    int asked = ads.count("isInterstitialReady");
    play("call Holder.Script3.Re");
    EXPECT_EQ(engine.log().errorCount(), 1);
    // The lookup of Container fails before the effect, the sound and the advert, so none of the
    // three may happen.
    EXPECT_FALSE(find("P2")->get<platform::ParticleEffect>().isPlaying());
    EXPECT_FALSE(find("P2")->get<platform::SoundSource>().isPlaying());
    EXPECT_EQ(ads.count("isInterstitialReady"), asked);
}

// Every number a cupcake button of scene 4 or a cream button of scene 5 passes has its frame here.
TEST_F(Decoration, ShowsEveryCupcakeAndCreamTheEarlierScenesCanPass) {
    // Collects the numbers a scene file passes to one operation, walking the whole JSON at any
    // depth. A call may carry its number in a separate arg field or in brackets after the name,
    // and both forms are read. A missing file gives an empty set.
    auto numbersPassed = [](const std::string& file, const std::string& operation) {
        std::set<int> found;
        std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/scenes/" + file);
        if (!in) return found;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                if (j.contains("call") && j["call"].is_string()) {
                    std::string call = j["call"];
                    // The leading dot makes the whole operation name match, not just the end of a
                    // longer one.
                    if (call.ends_with("." + operation) && j.contains("arg"))
                        found.insert(j["arg"].get<int>());
                    // The 2 skips the dot and the opening bracket. In ".Cakeess(3)" the match is
                    // at 0 and the name has 7 letters, so reading starts at 9 with "3)", and stoi
                    // stops at the bracket.
                    if (auto at = call.find("." + operation + "("); at != std::string::npos)
                        found.insert(std::stoi(call.substr(at + operation.size() + 2)));
                }
                // The fields of an object with a call are walked too, so calls nested inside it
                // are found.
                for (const auto& [key, value] : j.items())
                    walk(value);
            } else if (j.is_array()) {
                for (const auto& v : j)
                    walk(v);
            }
        };
        walk(nlohmann::json::parse(in));
        return found;
    };
    std::set<int> cakes = numbersPassed("4-choice.json", "ToppinSelect");
    std::set<int> creams = numbersPassed("5-frosting.json", "Cakeess");
    if (cakes.empty() || creams.empty()) GTEST_SKIP() << "scenes 4 and 5 are not there yet";
    cakes.insert(0);  // the choice scene starts at 0, and going back keeps it there
    creams.insert(0); // the frosting scene starts at 0
    load(6);
    // Asks whether the sprite knows the frame without showing it, so one load serves all the
    // numbers.
    for (int n : cakes)
        EXPECT_TRUE(find("CupCake")->get<platform::Sprite>().knows("Cupcake-" + std::to_string(n))) << n;
    for (int n : creams)
        EXPECT_TRUE(find("Cream")->get<platform::Sprite>().knows("Cream-" + std::to_string(n))) << n;
    // The top, face and pattern kept from scene 4 are drawn here and in scene 5 whatever was chosen.
    const std::pair<const char*, const char*> kept[] = {
        {"TopToping", "Top-"}, {"CharToping", "char-"}, {"PatternToping", "pattern-"}};
    // Same order as the rows of kept above, since k indexes both.
    const char* holders[] = {"KeptTop", "KeptFace", "KeptPattern"};
    for (int scene : {5, 6}) {
        load(scene);
        for (size_t k = 0; k < 3; ++k) {
            std::set<int> passed = numbersPassed("4-choice.json", kept[k].first);
            // An empty set would make the loop below check nothing, so a misspelled operation name
            // is caught here.
            EXPECT_FALSE(passed.empty()) << kept[k].first;
            for (int n : passed)
                EXPECT_TRUE(
                    find(holders[k])->get<platform::Sprite>().knows(kept[k].second + std::to_string(n)))
                    << "scene " << scene << " " << kept[k].second << n;
        }
    }
}

// Every variant button of every panel sends its copy onto its holder, which shows that variant.
TEST_F(Decoration, EveryVariantOfEveryPanelLandsWithItsOwnFrame) {
    struct Kind {
        const char* button;
        const char* choice;
        const char* holder;
        const char* prefix;
    };
    // The cream choices land as Decor- frames on Cr, not as the Cream- frames that the earlier
    // scene's choice shows on Cream.
    const Kind kinds[] = {{"HornBtn", "HornChoice-", "Singh1", "Horn-"},
                          {"CreamBtn", "CreamChoice-", "Cr", "Decor-"},
                          {"EyeBtn", "EyeChoice-", "Eye", "Eyes-"},
                          {"EarBtn", "EarChoice-", "Kan", "Ear-"}};
    load(6);
    play("wait 2.2\n");
    for (const Kind& k : kinds) {
        // The panel is opened once per kind, so its buttons must stay usable through all six
        // choices.
        play(std::string("click ") + k.button + "\n");
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(std::string(k.choice) + std::to_string(n));
            // The 1.1 s wait lets this copy land before the frame is read. Each later variant must
            // replace the frame left by the one before.
            play("click " + std::string(k.choice) + std::to_string(n) + "\nwait 1.1\n");
            EXPECT_EQ(frameOf(k.holder), k.prefix + std::to_string(n));
            EXPECT_EQ(scale(k.holder), Vec3(1, 1, 1));
        }
    }
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
