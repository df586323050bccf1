// Taps on scenery: each reaction style moves its picture and comes back to rest exactly, taps during
// the motion sound without drift, a press a task takes never reaches a reaction, a bad style is one
// error line, the bounce swells a child and leaves the grown parent alone; a press the choice stage
// passes on reaches the cupcake; and in every real scene nine taps in ten over the screen are
// answered.
#include "delight/Reaction.h"
#include "platform/media/Sound.h"
#include "support/GameFixture.h"
#include "toppings/ToppingScript.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using gametest::GameFixture;
using platform::Vec3;

std::string reactionScene(const std::string& style) {
    return R"({"objects": [
  {"name": "Picture", "position": [2, 1, 0], "rotation": [0, 0, 5], "components": [{"type": "Sprite", "size": [2, 2]}]},
  {"name": "Sparkle", "position": [0, -40, 0], "components": [{"type": "ParticleEffect"}]},
  {"name": "TapPicture", "position": [2, 1, 1], "components": [
    {"type": "BoxCollider", "size": [2, 2, 0.2]},
    {"type": "Reaction", "style": ")" +
           style + R"(", "target": "Picture", "sparkle": "Sparkle"},
    {"type": "SoundSource", "clip": "pop"}]},
  {"name": "Task", "position": [-3, 0, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "Button"}]},
  {"name": "TapTask", "position": [-3, 0, 1], "components": [
    {"type": "BoxCollider", "size": [2, 2, 0.2]}, {"type": "Reaction", "style": "squash"}]},
  {"name": "Forward", "scale": 0, "children": [
    {"name": "ForwardBounce", "components": [{"type": "Bounce", "amount": 0.1, "time": 0.5}]}]}
]})";
}

class Reactions : public GameFixture {
  protected:
    void open(const std::string& style) {
        standIn(4, reactionScene(style));
        load(4);
        frames(1);
    }
    platform::Transform& picture() { return find("Picture")->transform(); }
    game::Reaction& reaction(const char* name) { return find(name)->get<game::Reaction>(); }
};

class EachStyle : public Reactions, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachStyle, MovesThePictureAndComesBackToRestExactly) {
    open(GetParam());
    const Vec3 scale = picture().localScale(), position = picture().position(), euler = picture().euler();
    tap({2.3f, 1.2f, 0});
    EXPECT_TRUE(find("TapPicture")->get<platform::SoundSource>().isPlaying());
    EXPECT_NEAR(find("Sparkle")->transform().position().x, 2.3f, 1e-3) << "the sparkle bursts where tapped";
    run(0.15);
    const bool moved = !(picture().localScale() == scale) || !(picture().position() == position) ||
                       std::abs(picture().euler().z - euler.z) > 0.5f;
    EXPECT_TRUE(moved) << GetParam();
    tap({2.3f, 1.2f, 0});
    EXPECT_EQ(reaction("TapPicture").taps(), 2);
    run(1.0);
    gametest::expectNear(picture().localScale(), scale, "scale at rest");
    gametest::expectNear(picture().position(), position, "position at rest");
    EXPECT_NEAR(picture().euler().z, euler.z, 1e-3);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, EachStyle, ::testing::Values("squash", "wiggle", "hop"));

TEST_F(Reactions, APressATaskTakesNeverReachesAReaction) {
    open("squash");
    tap({-3, 0, 0});
    EXPECT_EQ(reaction("TapTask").taps(), 0);
    EXPECT_EQ(find("TapTask")->layer(), platform::kReactionLayer);
    tap({2, 1, 0});
    EXPECT_EQ(reaction("TapPicture").taps(), 1);
}

TEST_F(Reactions, AStyleOfNoKindIsOneErrorLineAndSquashes) {
    open("spin");
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_NE(log().back().find("style \"spin\" is none of squash, wiggle, hop, none"), std::string::npos);
    EXPECT_EQ(reaction("TapPicture").style, "squash");
}

TEST_F(Reactions, TheBounceSwellsItsChildAndLeavesTheParentToItsTask) {
    open("none");
    run(0.5);
    EXPECT_NEAR(find("ForwardBounce")->transform().localScale().x, 1.1f, 1e-3);
    EXPECT_EQ(find("Forward")->transform().localScale(), Vec3(0, 0, 0));
    run(0.5);
    EXPECT_NEAR(find("ForwardBounce")->transform().localScale().x, 1.0f, 1e-3);
}

// The choice scene's stage takes every press for its topping placement; one that places nothing
// (no kind armed) still writes its "Started Eating" and nothing else, and then the cupcake answers
// it. A press that places an armed kind stays the task's alone.
class ChoiceStage : public GameFixture {};

TEST_F(ChoiceStage, ATapThatPlacesNothingIsAnsweredByTheCupcake) {
    useFakeAds();
    load(4);
    run(2.5);
    game::Reaction& cupcake = find("TapCupcake")->get<game::Reaction>();
    const platform::Transform& face = find("Char")->transform();
    const float rest = face.euler().z;
    const size_t before = log().size();
    tap({5.9f, 0.2f, 0});
    EXPECT_EQ(std::vector<std::string>(log().begin() + long(before), log().end()),
              std::vector<std::string>{"Started Eating"});
    EXPECT_EQ(cupcake.taps(), 1);
    EXPECT_EQ(find("TapAnywhere")->get<game::Reaction>().taps(), 0);
    EXPECT_TRUE(find("TapCupcake")->get<platform::SoundSource>().isPlaying());
    EXPECT_EQ(find("ToppingParent")->transform().childCount(), 0u);
    run(0.2);
    EXPECT_NEAR(face.euler().z, rest, 1e-6) << "the face the tops go on is the task's: never moved";

    // A top armed while the pointer is outside the area waits for the next press inside it.
    tap({13, 0, 0});
    find("Stage")->get<game::ToppingScript>().TopToping(1);
    ASSERT_TRUE(find("Stage")->get<game::ToppingScript>().armed(2));
    tap({5.9f, 0.2f, 0});
    EXPECT_EQ(find("ToppingParent")->transform().childCount(), 1u);
    EXPECT_EQ(cupcake.taps(), 1) << "the press placed the top: no reaction";
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// The chirps: the balloons of the decoration scene squeak and a bird sings at the kitchen window.
struct ChirpCase {
    int scene;
    const char* tapped; // where the tap lands (the picture's position)
    const char* area;   // the reaction that answers
    const char* clip;
};

class Chirps : public GameFixture, public ::testing::WithParamInterface<ChirpCase> {};

TEST_P(Chirps, TheTapChirps) {
    const ChirpCase& c = GetParam();
    useFakeAds();
    load(c.scene);
    run(2.5);
    tap(find(c.tapped)->transform().position());
    EXPECT_EQ(find(c.area)->get<game::Reaction>().taps(), 1);
    auto& sound = find(c.area)->get<platform::SoundSource>();
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(sound.clip, c.clip);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Chirps,
                         ::testing::Values(ChirpCase{1, "TapWindow", "TapWindow", "chirp-3"},
                                           ChirpCase{6, "Swing1Art", "TapSwing1", "chirp-1"},
                                           ChirpCase{6, "Swing2Art", "TapSwing2", "chirp-2"}),
                         [](const auto& info) { return std::string(info.param.area); });

// A grid of taps over the whole screen of each real scene, at 16:9 and at 4:3, a second after it
// opens: a tap is answered when a reaction took it or the object under it took the press.
class EveryScene : public GameFixture, public ::testing::WithParamInterface<int> {};
class EveryShape : public GameFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryShape, NineTapsInTenAreAnswered) {
    useFakeAds();
    const auto [scene, width] = GetParam();
    const int height = width == 1280 ? 720 : 768;
    engine.camera().setScreen(width, height);
    load(scene);
    run(1.0);
    int taps = 0, answered = 0;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 16; ++column) {
            if (engine.sceneIndex() != scene) load(scene), run(1.0);
            const float x = (float(column) + 0.5f) * float(width) / 16,
                        y = (float(row) + 0.5f) * float(height) / 9;
            Vec3 world = engine.camera().screenToWorld({x, y, 0});
            int before = 0;
            engine.forEachObject([&](platform::Object& o) {
                if (auto* r = o.tryGet<game::Reaction>()) before += r->taps();
            });
            tap(world);
            int after = 0;
            engine.forEachObject([&](platform::Object& o) {
                if (auto* r = o.tryGet<game::Reaction>()) after += r->taps();
            });
            bool taken = false;
            if (platform::Object* hit = engine.hitTest(x, y))
                for (auto& c : hit->components())
                    taken = taken || (c->takesPresses() && !c->passedPress());
            ++taps;
            answered += (after > before || taken);
            run(0.2);
        }
    EXPECT_GE(answered * 10, taps * 9)
        << answered << " of " << taps << " taps answered in scene " << scene << " at " << width << " wide";
}

// Every reaction of a real scene is a hit area of its own on the reaction layer: a box, and nothing
// else on its object that takes a press.
TEST_P(EveryScene, ReactionsAreHitAreasOfTheirOwnOnTheReactionLayer) {
    useFakeAds();
    load(GetParam());
    frames(1);
    int reactions = 0;
    engine.forEachObject([&](platform::Object& o) {
        if (!o.tryGet<game::Reaction>()) return;
        ++reactions;
        EXPECT_EQ(o.layer(), platform::kReactionLayer) << o.name();
        EXPECT_TRUE(o.tryGet<platform::Collider>()) << o.name();
        for (const auto& c : o.components())
            if (c->takesPresses()) {
                EXPECT_EQ(c->typeName(), "Reaction") << o.name();
            }
    });
    EXPECT_GE(reactions, 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::Range(0, 7));
INSTANTIATE_TEST_SUITE_P(Scenes, EveryShape,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Values(1280, 1024)));

} // namespace
