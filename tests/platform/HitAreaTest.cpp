// The camera's safe area on every screen shape, and the press areas built on it: the screen
// rectangle of a collider or an overlay button, clipped to the screen, absent when nothing can press
// it; the part of it left uncovered and the point a child would press there; the dump's rectangles.
#include "platform/ui/HitArea.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/Sprite.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OverlayTargets.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Checks the mapping between world and screen and the press rectangles computed from it. The
// parameterised suite sets a camera to several screen shapes and compares the corner of the view
// with the world extent listed here. The fixture then builds colliders in world units and buttons
// in canvas units, and the tests work out by hand the pixels that pressArea, visiblePress and the
// dump should give. Screen y grows upwards, and a rectangle's x and y are its lower left corner.
struct ScreenShape {
    int width, height;
    float halfWidth, halfHeight; // the world seen, about the camera
};

class SafeArea : public testing::TestWithParam<ScreenShape> {};

TEST_P(SafeArea, IsAlwaysSeenWiderScreensSeeMoreSidesNarrowerOnesMoreAboveAndBelow) {
    ScreenShape s = GetParam();
    Camera cam; // size 5, safe area 16:9: 17.78 x 10 world units
    cam.setScreen(s.width, s.height);
    // The camera stands at the origin, so the upper right corner of the screen maps straight to
    // the half width and half height seen.
    Vec3 corner = cam.screenToWorld({float(s.width), float(s.height), 0});
    EXPECT_NEAR(corner.x, s.halfWidth, 1e-3f);
    EXPECT_NEAR(corner.y, s.halfHeight, 1e-3f);
    // The safe area is 10 units high and 10 * 16 / 9 = 17.78 wide, so half of it is 8.8889 by 5;
    // the bound on x sits just below that to allow for rounding.
    EXPECT_GE(corner.x, 8.888f);
    EXPECT_GE(corner.y, 5.0f);
    Vec3 back = cam.worldToScreen(corner);
    EXPECT_NEAR(back.x, float(s.width), 1e-2f);
    EXPECT_NEAR(back.y, float(s.height), 1e-2f);
}

// A wide screen keeps the half height of 5 and stretches the width: 1560 x 720 sees 5 * 1560 / 720
// = 10.8333. A narrow one keeps 8.8889 and stretches the height: 720 x 1280 sees 8.8889 * 1280 /
// 720 = 15.8025.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SafeArea,
    testing::Values(ScreenShape{1024, 768, 8.8889f, 6.6667f}, ScreenShape{2048, 1536, 8.8889f, 6.6667f},
                    ScreenShape{1280, 720, 8.8889f, 5}, ScreenShape{1560, 720, 10.8333f, 5},
                    ScreenShape{2532, 1170, 10.8205f, 5}, ScreenShape{2560, 1080, 11.8519f, 5},
                    ScreenShape{720, 1280, 8.8889f, 15.8025f}));

// Screen 1280 x 720, 72 pixels a world unit with the origin in the middle; canvas 2/3 pixel a unit.
struct HitFixture : testing::Test {
    Engine engine;
    Object* canvasObject = nullptr;

    void SetUp() override {
        canvasObject = engine.create("Canvas").get();
        canvasObject->add<Canvas>();
        engine.tick({});
    }
    Object& box(const std::string& name, Vec3 at, Vec3 size) {
        Object& o = *engine.create(name);
        o.transform().setLocalPosition(at);
        o.add<Collider>().setSize(size);
        return o;
    }
    // Position and size are in canvas units because the object is a child of the canvas; 240 units
    // come out as 160 pixels on the 1280 x 720 screen.
    Object& button(const std::string& name, Vec3 at, Vec3 size, int order = 0) {
        Object& o = *engine.create(name, canvasObject);
        o.transform().setLocalPosition(at);
        o.add<Button>().size = size;
        o.add<Sprite>().order = order;
        return o;
    }
    static void expectRect(std::optional<ScreenRect> r, ScreenRect want) {
        // Returns from the helper when there is no rectangle, so the lines below never read an
        // empty optional.
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->x, want.x, 0.01f);
        EXPECT_NEAR(r->y, want.y, 0.01f);
        EXPECT_NEAR(r->w, want.w, 0.01f);
        EXPECT_NEAR(r->h, want.h, 0.01f);
    }
};

TEST_F(HitFixture, ColliderAreaIsItsBoxOnScreenScaledTurnedAndOffItsOrigin) {
    Object& plain = box("Plain", {1, 1, 0}, {2, 1, 1});
    // The box spans x 0 to 2 and y 0.5 to 1.5 in the world, so it starts at pixel 640, 396.
    expectRect(pressArea(plain), {640 + 72 * 0, 360 + 72 * 0.5f, 144, 72});

    Object& off = box("Off", {0, 0, 0}, {1, 1, 1});
    off.get<Collider>().setCenter({-2, 0, 0});
    off.transform().setLocalScale({2, 2, 1});
    // The scale applies to the centre offset as well as the size: -2 becomes -4, the half width
    // becomes 1, and the left edge lands at -5 units.
    expectRect(pressArea(off), {640 - 72 * 5, 360 - 72, 144, 144});

    Object& turned = box("Turned", {0, 0, 0}, {2, 2, 1});
    turned.transform().setLocalEuler({0, 0, 45});
    auto r = pressArea(turned);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->w, 144 * 1.41421f, 0.1f) << "a turned box gives its bounds";
}

TEST_F(HitFixture, ButtonAreaFollowsItsCanvasOnEveryScreenShape) {
    Object& b = button("Play", {0, -320, 0}, {240, 240, 0});
    // The centre lies 320 * 2 / 3 = 213.3 pixels below the middle, and half of the 160 pixel side
    // comes off that for the lower edge.
    expectRect(pressArea(b), {640 - 80, 360 - 320 * 2 / 3.0f - 80, 160, 160});
    engine.camera().setScreen(1024, 768); // narrower: the canvas fits the width, 1024/1920 a unit
    float s = 1024 / 1920.0f;
    // The lower edge is 320 + 120 = 440 canvas units below the middle, now at 0.5333 pixel a unit.
    expectRect(pressArea(b), {512 - 120 * s, 384 - 440 * s, 240 * s, 240 * s});
}

TEST_F(HitFixture, ClippedToTheScreenAndAbsentWhenNothingCanPressIt) {
    // The box spans -10 to -8 units while the view begins at -8.89, so what remains runs from
    // pixel 0 to 640 - 576 = 64.
    expectRect(pressArea(box("Edge", {-9, 0, 0}, {2, 2, 1})), {0, 360 - 72, 640 - 72 * 8, 144});
    EXPECT_FALSE(pressArea(box("Beyond", {-11, 0, 0}, {2, 2, 1}))) << "wholly off screen";
    EXPECT_FALSE(pressArea(box("Behind", {0, 0, -20}, {2, 2, 1}))) << "behind the camera";

    Object& disabled = box("Disabled", {0, 0, 0}, {2, 2, 1});
    disabled.get<Collider>().setEnabled(false);
    EXPECT_FALSE(pressArea(disabled));
    Object& ignored = box("Ignored", {0, 0, 0}, {2, 2, 1});
    ignored.setLayer(kIgnoreRaycastLayer);
    EXPECT_FALSE(pressArea(ignored)) << "pointer rays skip that layer";
    Object& flat = box("Flat", {0, 0, 0}, {2, 2, 1});
    flat.transform().setLocalScale({0, 0, 0});
    EXPECT_FALSE(pressArea(flat)) << "scaled to nothing";
    Object& hidden = button("Hidden", {0, 0, 0}, {100, 100, 0});
    hidden.setActive(false);
    EXPECT_FALSE(pressArea(hidden));
    Object& off = button("OffButton", {0, 0, 0}, {100, 100, 0});
    off.get<Button>().setEnabled(false);
    EXPECT_FALSE(pressArea(off)) << "a switched-off button covers but takes no press";
    // Switched off after the single button cases, which would otherwise be absent because of the
    // canvas and not for their own reason.
    canvasObject->get<Canvas>().setEnabled(false);
    EXPECT_FALSE(pressArea(button("OnIdleCanvas", {0, 0, 0}, {100, 100, 0})));
    EXPECT_FALSE(pressArea(*engine.create("Bare")));
}

TEST_F(HitFixture, VisiblePressIsTheMiddleOfWhatIsLeftUncovered) {
    Object& wide = box("Wide", {0, 0, 0}, {4, 2, 1});
    engine.tick({});
    auto v = visiblePress(wide);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->x, 640, 1);
    EXPECT_NEAR(v->y, 360, 1);

    // A button over the right half: the press moves to the middle of the left half.
    button("Over", {108, 0, 0}, {216, 300, 0});
    engine.tick({});
    v = visiblePress(wide);
    ASSERT_TRUE(v);
    // The button covers pixels 640 to 784 of a box that spans 496 to 784, which leaves 496 to 640
    // with its middle at 568. The tolerances here are wider than those for press areas.
    EXPECT_NEAR(v->x, 640 - 72, 6);
    EXPECT_NEAR(v->area.w, 144, 10);
    EXPECT_EQ(engine.hitTest(v->x, v->y), &wide);
    EXPECT_TRUE(pressArea(wide)) << "the press area itself is not reduced where something covers it";
    expectRect(pressArea(wide), {640 - 144, 360 - 72, 288, 144});

    // Wholly covered: nothing to press.
    button("Lid", {0, 0, 0}, {600, 600, 0});
    // The lid is 600 * 2 / 3 = 400 pixels square around the middle, more than the 288 x 144 box.
    EXPECT_FALSE(visiblePress(wide));
}

TEST_F(HitFixture, PlatformOverlaysCoverWhatLiesUnderThemWhileShown) {
    Object& wide = box("Wide", {0, 0, 0}, {4, 2, 1});
    engine.tick({});
    // A sound button over the right half of the box.
    auto& overlays = OverlayTargets::of(engine);
    // The target is written by hand since no frame driver runs here; it spans x 640 to 784, so 700
    // falls under it and 600 does not.
    overlays.targets = {{"SoundButton", true, ScreenRect{640, 288, 144, 144}}};
    EXPECT_EQ(overlayAt(engine, 700, 360), "SoundButton");
    EXPECT_FALSE(pressReaches(wide, 700, 360));
    EXPECT_TRUE(pressReaches(wide, 600, 360));
    auto v = visiblePress(wide);
    ASSERT_TRUE(v);
    EXPECT_LT(v->x, 640) << "the press moves off the overlay";

    overlays.targets[0].visible = false;
    EXPECT_EQ(overlayAt(engine, 700, 360), "");
    EXPECT_TRUE(pressReaches(wide, 700, 360)) << "a hidden overlay covers nothing";
}

TEST_F(HitFixture, DumpShowsTheScreenAndEveryPressableObjectsRectangle) {
    Object& b = box("Box", {1, 1, 0}, {2, 1, 1});
    button("Play", {0, 0, 0}, {150, 300, 0});
    box("Beyond", {-11, 0, 0}, {2, 2, 1});
    nlohmann::json d = makeDump(engine);
    EXPECT_EQ(d["screen"], (nlohmann::json{{"width", 1280}, {"height", 720}}));
    auto entry = [&](const char* name) {
        for (auto& o : d["objects"])
            if (o["name"] == name) return o;
        // A name that is not in the dump gives a null value.
        return nlohmann::json();
    };
    EXPECT_EQ(entry("Box")["hit"], (nlohmann::json{{"x", 640}, {"y", 396}, {"w", 144}, {"h", 72}}));
    // 150 x 300 canvas units make 100 x 200 pixels, so the corner is at 640 - 50 and 360 - 100.
    EXPECT_EQ(entry("Play")["hit"], (nlohmann::json{{"x", 590}, {"y", 260}, {"w", 100}, {"h", 200}}));
    EXPECT_FALSE(entry("Beyond").contains("hit"));
    EXPECT_FALSE(entry("Canvas").contains("hit"));
    b.get<Collider>().setEnabled(false);
    // A new dump is made because d is a snapshot from before the change. The canvas from SetUp
    // comes first, which puts Box at index 1.
    EXPECT_FALSE(makeDump(engine)["objects"][1].contains("hit"));
}

} // namespace
