// Cover counting and the cream trail on a small frosting scene: "0ray" to "30ray" then "Lof" and
// the completion, counted cells gone from later rays, counting without stamping, a scene with too
// few cells, and stamps made under the held pointer once a frame.
#include "core/GameManager.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "support/GameFixture.h"
#include "tools/FollowMouseA.h"
#include "tools/RayCastCount50.h"
#include "tools/RaycastCheck50.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// A row of `cells` cells, 0.2 wide, along y = 2 from x = -3.5; the cupcake lies below them.
std::string coverScene(int cells, bool stamping) {
    std::string row;
    // The centres are 0.2 apart, the same as the width, so neighbours touch. Cell 34 is centred at
    // -3.4 + 6.8 = 3.4, so 35 cells reach from -3.5 to 3.5.
    for (int i = 0; i < cells; ++i)
        row += std::string(i ? "," : "") + R"({"name": "Cell)" + std::to_string(i) +
               R"(", "tag": "bee", "position": [)" + std::to_string(-3.4 + 0.2 * i) +
               R"(, 2, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.4, 0.2]}]})";
    // The cupcake's box spans y from -2.5 to 1.1 and the cells from 1.8 to 2.2, so a pointer on
    // one is not on the other. That lets the tests drive counting and stamping separately. DPM,
    // the object stamps are copied from, is parked far to the side.
    return R"({"objects": [
      {"name": "CupCake1", "position": [0, -0.7, 0], "components": [
        {"type": "BoxCollider", "size": [4, 3.6, 0.5]},
        {"type": "RaycastCheck50", "enabled": )" +
           std::string(stamping ? "true" : "false") + R"(}]},
      {"name": "Cells", "position": [0, 0, -1], "components": [{"type": "RayCastCount50"}], "children": [)" +
           row + R"(]},
      {"name": "DPM", "position": [30, 0, 0]},
      {"name": "Pipe", "position": [6, 3, -6], "components": [{"type": "FollowMouseA", "moveSpeed": 0.1}]},
      {"name": "Button", "scale": 0},
      {"name": "Reply", "scale": 0},
      {"name": "P1", "components": [{"type": "ParticleEffect", "count": 1, "lifetime": 100, "speed": 0},
                                    {"type": "SoundSource", "clip": "sparkle"}]}
    ]})";
}

class Cover : public GameFixture {
  protected:
    // The cell count decides whether completion can be reached, and `stamping` sets whether
    // RaycastCheck50 is enabled from the start.
    void start(int cells, bool stamping = true) {
        standIn(5, coverScene(cells, stamping));
        load(5);
        frames(1);
    }
    // Drags the held pointer along the row of cells, one end to the other, in `seconds`.
    void sweep(double seconds) { play("down -3.6 2\ndrag 3.6 2 " + std::to_string(seconds) + "\nup\n"); }
    // Picks out the counting lines in the order they were written, so other log output cannot
    // disturb the comparisons.
    std::vector<std::string> countLines() {
        std::vector<std::string> lines;
        for (const auto& l : log())
            if (l.ends_with("ray") || l == "Lof") lines.push_back(l);
        return lines;
    }
    // Returns -1 when the trail parent does not exist, which differs from 0, a parent without
    // stamps yet.
    int stamps() {
        platform::ObjectRef parent = find("TargetRaycstParent");
        return parent ? parent->transform().childCount() : -1;
    }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
};

TEST_F(Cover, ActivationNamesAndTagsTheContainer) {
    start(3);
    // The object is built as "Cells", so the old name finding nothing proves the rename.
    EXPECT_FALSE(find("Cells"));
    ASSERT_TRUE(find("ColliderContainer"));
    EXPECT_EQ(find("ColliderContainer")->tag(), "bee");
}

TEST_F(Cover, TheThirtyFirstCellCompletesTheFrosting) {
    start(35);
    // The lines carry the count before it goes up, so starting from 0 makes the first one "0ray".
    game::GameManager::Instance().CountRay = 0;
    // The path is 7.2 long and takes 3 s, which leaves about 0.08 s on each cell, time for several
    // frames.
    sweep(3);
    std::vector<std::string> expected;
    // Numbers 0 to 30 make 31 lines, matching the final CountRay of 31. Four of the 35 cells are
    // left over to show that counting stops there.
    for (int i = 0; i <= 30; ++i)
        expected.push_back(std::to_string(i) + "ray");
    expected.push_back("Lof");
    EXPECT_EQ(countLines(), expected) << "and nothing is counted once the container is gone";
    EXPECT_EQ(game::GameManager::Instance().CountRay, 31);
    EXPECT_FALSE(find("CupCake1"));
    EXPECT_FALSE(find("TargetRaycstParent")) << "the trail goes with its parent";
    EXPECT_FALSE(find("ColliderContainer"));
    EXPECT_EQ(countNamed("Cell34"), 0) << "the uncounted cells go with the container";
    EXPECT_EQ(find("Pipe")->tryGet<game::FollowMouseA>(), nullptr);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(Cover, CompletionSendsTheBagAwayAndGrowsBothButtons) {
    // Exactly as many cells as completion needs, so the last cell of the row triggers it.
    start(31);
    press({-3.6f, 2, 0});
    // Steps of 0.04 give five drags per cell. The loop stops as soon as "Lof" appears, which pins
    // the completing frame for the timing below; the limit x < 4 ends it if completion fails.
    for (float x = -3.6f; !logged("Lof") && x < 4; x += 0.04f)
        drag({x, 2, 0});
    ASSERT_TRUE(logged("Lof"));
    double done = engine.time() - platform::Engine::kFrameSeconds; // the frame that counted the cell
    Vec3 bag = find("Pipe")->transform().position();
    // Drags far away for half a second. An unchanged x shows both that the follow is gone and that
    // the bag has not yet begun to leave.
    play("drag -3 -3 0.5\nup\n");
    EXPECT_EQ(find("Pipe")->transform().position().x, bag.x) << "the bag no longer follows";
    EXPECT_EQ(find("P1")->get<platform::ParticleEffect>().particles().size(), 1u);
    EXPECT_TRUE(find("P1")->get<platform::SoundSource>().isPlaying());
    // The two moments bracket the end of the sequence: at 1.45 s neither button has started to
    // grow and the bag is still short of x = 8, and by 2.05 s all three have arrived.
    runUntil(done + 1.45);
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
    EXPECT_EQ(scale("Reply"), Vec3(0, 0, 0));
    EXPECT_LT(find("Pipe")->transform().position().x, 8);
    runUntil(done + 2.05);
    EXPECT_FLOAT_EQ(find("Pipe")->transform().position().x, 8);
    EXPECT_EQ(scale("Button"), Vec3(1, 1, 1));
    EXPECT_EQ(scale("Reply"), Vec3(1, 1, 1));
}

TEST_F(Cover, ACountedCellIsGoneAndIsNotCountedAgain) {
    start(5);
    // Taken while the cell still exists, so that the reference can later show the object itself is
    // gone.
    platform::ObjectRef cell = find("Cell2");
    // Cell2 is centred at -3.4 + 0.4 = -3.0, right under the pointer. Sixty more frames on the
    // same spot must add no second line.
    play("down -3.0 2\nframes 60\n");
    EXPECT_EQ(countLines(), std::vector<std::string>{"0ray"});
    EXPECT_FALSE(cell);
    EXPECT_EQ(game::GameManager::Instance().CountRay, 1);
    EXPECT_EQ(find("ColliderContainer")->transform().childCount(), 4);
}

TEST_F(Cover, CountingNeedsNeitherStampingNorTheBag) {
    // Stamping also stays off during the sweep: the bag comes down from y = 3 towards y = 2 and so
    // never reaches the cupcake area, whose upper bound is 0.5.
    start(35, false);
    sweep(3);
    EXPECT_TRUE(logged("Lof"));
    EXPECT_EQ(stamps(), -1) << "stamping never started, so it made no trail parent";
}

TEST_F(Cover, ThirtyCellsCanNeverComplete) {
    // Thirty cells use the numbers 0 to 29, one short of the "30ray" that comes before completion.
    start(30);
    sweep(3);
    EXPECT_EQ(game::GameManager::Instance().CountRay, 30);
    EXPECT_TRUE(logged("29ray"));
    EXPECT_FALSE(logged("Lof"));
    EXPECT_TRUE(find("CupCake1"));
    EXPECT_EQ(scale("Button"), Vec3(0, 0, 0));
}

TEST_F(Cover, OneStampAFrameUnderTheHeldPointerOverAnyCollider) {
    start(3);
    // The trail parent exists as soon as the component is active, before any stamp.
    ASSERT_EQ(stamps(), 0);
    // The press runs one frame and the script nine more, hence ten stamps.
    play("down 1 -1\nframes 9\n");
    EXPECT_EQ(stamps(), 10);
    for (platform::Object* s : find("TargetRaycstParent")->transform().children()) {
        EXPECT_EQ(s->name(), "DPM(Clone)");
        // The bag closes a tenth of the distance a frame from x = 6, so after ten frames it is
        // still near 2.7. Stamps at x = 1 can only come from the pointer.
        EXPECT_NEAR(s->transform().position().x, 1, 1e-4) << "under the pointer, not the bag";
        EXPECT_NEAR(s->transform().position().y, -1, 1e-4);
        EXPECT_EQ(s->transform().position().z, 0);
    }
    play("up\nframes 10\n");
    EXPECT_EQ(stamps(), 10) << "nothing while the pointer is up";
    // This point lies outside the cupcake's box and the cells, so the ray finds no collider even
    // though the pointer is held.
    play("down 6 -4\nframes 10\n");
    EXPECT_EQ(stamps(), 10) << "nothing where the ray hits nothing";
    EXPECT_FALSE(logged("0ray")) << "stamping does not count";
}

} // namespace
