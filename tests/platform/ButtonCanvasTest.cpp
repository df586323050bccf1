// Canvas units and screen mapping; the overlay hit test (topmost button, overlay before world
// colliders, hidden or inactive buttons skipped); buttons firing on release over themselves only,
// disabled buttons, world buttons with colliders, and the bindings they read from scene files.
#include "CallRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/Sprite.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Screen 1280 x 720 with the default camera (72 pixels per world unit, world origin at the centre);
// canvas 1920 x 1080, so 2/3 pixel per canvas unit.
struct OverlayFixture : ::testing::Test {
    Engine engine;
    platformtest::PathResolver refs{engine};
    // Writes down the calls of its scene-bound operations ("Probe.hit", "Probe.pick", "Probe.fail").
    platformtest::CallRecorder* probe = nullptr;
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        probe = &platformtest::addCallRecorder(engine, "Probe", "pick", "Pipe");
        canvasObject = engine.create("Canvas").get();
        canvas = &canvasObject->add<Canvas>();
    }

    // An overlay button at a canvas position, firing the given bindings.
    Object& overlayButton(const std::string& name, Vec3 at,
                          const char* bindings = R"j(["Holder.Probe.hit"])j", Object* parent = nullptr) {
        Object& o = *engine.create(name, parent ? parent : canvasObject);
        o.transform().setLocalPosition(at);
        Button& b = o.add<Button>();
        b.size = {200, 100, 0};
        Button::readBindings(b, nlohmann::json::parse(bindings), refs);
        return o;
    }
    // A world object with a collider at a world position.
    Object& worldObject(const std::string& name, Vec3 at) {
        Object& o = *engine.create(name);
        o.transform().setLocalPosition(at);
        o.add<Collider>();
        return o;
    }

    void frame(float x, float y, bool held) {
        Input in = engine.input();
        in.x = x, in.y = y;
        in = in.next(held, false);
        in.x = x, in.y = y;
        engine.tick(in);
    }
    void tap(float x, float y) { frame(x, y, true), frame(x, y, false); }
    void settle() { engine.tick(engine.input().next(false, false)); }
};

TEST_F(OverlayFixture, MapsCanvasUnitsToScreenPixels) {
    EXPECT_FLOAT_EQ(canvas->scale(), 720.0f / 1080.0f);
    EXPECT_EQ(canvas->toScreen({0, 0, 0}), Vec3(640, 360, 0));
    EXPECT_EQ(canvas->toScreen({960, -540, 0}), Vec3(1280, 0, 0));
    EXPECT_EQ(canvas->toCanvas({1280, 720, 0}), Vec3(960, 540, 0));
    engine.camera().setScreen(2400, 1080); // a wider screen sees more canvas on the sides
    EXPECT_EQ(canvas->toCanvas({2400, 540, 0}), Vec3(1200, 0, 0));

    Object& panel = *engine.create("Panel (2)", canvasObject);
    panel.transform().setLocalPosition({700, 0, 0});
    panel.transform().setLocalScale({2, 2, 1});
    Object& child = *engine.create("Cream1", &panel);
    child.transform().setLocalPosition({50, 10, 0});
    canvasObject->transform().setLocalPosition({5, 5, 0}); // the canvas object's own placement is ignored
    EXPECT_EQ(canvas->canvasPoint(child), Vec3(800, 20, 0));
    EXPECT_EQ(Canvas::of(child), canvas);
    EXPECT_EQ(Canvas::of(probe->object()), nullptr);
}

TEST_F(OverlayFixture, FiresOnlyWhenReleasedOverItselfAfterBeingPressedOnIt) {
    overlayButton("Cream3", {300, 0, 0}); // screen (840, 360); its area 200 x 100 canvas units
    settle();
    struct Case {
        float pressX, releaseX;
        int fires;
    };
    const Case cases[] = {
        {840, 840, 1}, // press and release on it
        {840, 905, 1}, // released within its edge (+65 pixels = +97.5 units)
        {840, 950, 0}, // released beside it
        {600, 840, 0}, // pressed elsewhere, released on it
    };
    for (const Case& c : cases) {
        probe->calls.clear();
        frame(c.pressX, 360, true);
        frame(c.releaseX, 360, false);
        EXPECT_EQ(int(probe->calls.size()), c.fires) << c.pressX << " -> " << c.releaseX;
    }
    // Dragged off and back before the release: it fires.
    probe->calls.clear();
    frame(840, 360, true);
    frame(1000, 360, true);
    frame(840, 360, false);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(OverlayFixture, DisabledButtonDoesNothingButStillCoversWhatIsBehind) {
    Object& b = overlayButton("BTSoi", {0, 0, 0});
    Object& cake = worldObject("Cake", {0, 0, 0});
    settle();
    b.get<Button>().setEnabled(false);
    tap(640, 360);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(engine.hitTest(640, 360), &b);
    EXPECT_NE(engine.hitTest(640, 360), &cake);
    b.get<Button>().setEnabled(true);
    tap(640, 360);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(OverlayFixture, OverlayIsHitBeforeWorldColliders) {
    Object& b = overlayButton("Home", {0, 0, 0});
    Object& cake = worldObject("Cake", {0, 0, 0});
    settle();
    EXPECT_EQ(engine.hitTest(640, 360), &b);
    EXPECT_EQ(engine.hitTest(640 + 3 * 72, 360), nullptr);
    // Hidden (scaled to nothing), inactive, or on an inactive canvas: the world collider is hit.
    b.transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(engine.hitTest(640, 360), &cake);
    b.transform().setLocalScale({1, 1, 0}); // flat in z still counts
    EXPECT_EQ(engine.hitTest(640, 360), &b);
    b.setActive(false);
    EXPECT_EQ(engine.hitTest(640, 360), &cake);
    b.setActive(true);
    canvasObject->setActive(false);
    EXPECT_EQ(engine.hitTest(640, 360), &cake);
    canvas->setEnabled(false);
    canvasObject->setActive(true);
    EXPECT_EQ(engine.hitTest(640, 360), &cake);
}

TEST_F(OverlayFixture, TopmostButtonWins) {
    Object& first = overlayButton("First", {0, 0, 0}, R"j(["Holder.Probe.pick(1)"])j");
    Object& second = overlayButton("Second", {50, 0, 0}, R"j(["Holder.Probe.pick(2)"])j");
    settle();
    EXPECT_EQ(engine.hitTest(640, 360), &second);     // later in the hierarchy
    EXPECT_EQ(engine.hitTest(640 - 60, 360), &first); // only the first covers this point
    first.add<Sprite>().order = 3;
    EXPECT_EQ(engine.hitTest(640, 360), &first); // higher sorting order
    tap(640, 360);
    EXPECT_EQ(probe->calls, (std::vector<int>{1}));

    Object& upper = *engine.create("Upper");
    upper.add<Canvas>().order = 1;
    Object& third = overlayButton("Third", {0, 0, 0}, R"j(["Holder.Probe.pick(3)"])j", &upper);
    settle();
    EXPECT_EQ(engine.hitTest(640, 360), &third); // higher canvas order
}

TEST_F(OverlayFixture, CanvasesOfOneOrderStackInHierarchyOrder) {
    canvasObject->setActive(false);
    Object& later = *engine.create("Cnva");
    later.add<Canvas>();
    Object& front = overlayButton("Cream1", {0, 0, 0}, R"j(["Holder.Probe.hit"])j", &later);
    overlayButton("Play", {0, 0, 0});
    settle();
    canvasObject->setActive(true); // activated last, but earlier in the hierarchy: drawn below
    settle();
    EXPECT_EQ(engine.hitTest(640, 360), &front);
}

TEST_F(OverlayFixture, TurnedAndScaledButtonsAreHitWhereTheyAre) {
    Object& b = overlayButton("Rate", {0, 0, 0}); // 200 wide, 100 high
    settle();
    EXPECT_EQ(engine.hitTest(640, 360 + 50), nullptr); // 75 units up: outside its 50
    b.transform().setLocalEuler({0, 0, 90});
    EXPECT_EQ(engine.hitTest(640, 360 + 50), &b);
    EXPECT_EQ(engine.hitTest(640 + 50, 360), nullptr);
    b.transform().setLocalEuler({});
    b.transform().setLocalScale({1, 2, 1});
    EXPECT_EQ(engine.hitTest(640, 360 + 50), &b);
}

TEST_F(OverlayFixture, WorldButtonFiresThroughItsCollider) {
    Object& btn = worldObject("Btn", {3, 0, 0});
    Button::readBindings(btn.add<Button>(),
                         nlohmann::json::parse(R"j([{"call": "Holder.Probe.pick", "arg": 5}])j"), refs);
    settle();
    tap(640 + 3 * 72, 360);
    EXPECT_EQ(probe->calls, (std::vector<int>{5}));
    frame(640 + 3 * 72, 360, true);
    frame(640, 360, false); // released off its collider
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(OverlayFixture, BindingsRunInOrderAndAFailingOneDoesNotStopTheOthers) {
    overlayButton("Cream2", {0, 0, 0}, R"j(["Holder.Probe.pick(1)", {"call": "Holder.Probe.fail"},
                                         {"call": "Holder.Probe.pick", "arg": 2}])j");
    settle();
    tap(640, 360);
    EXPECT_EQ(probe->calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Pipe\""));
}

TEST_F(OverlayFixture, BindingThatSwitchesOffItsOwnButtonStillCompletes) {
    // The oven's knob: its binding switches the knob's button off.
    struct Knob : Component {
        void BtnMove() {
            engine().find("BTSoi")->get<Button>().setEnabled(false);
            engine().find("Holder")->get<platformtest::CallRecorder>().hit();
        }
    };
    engine.registry().add<Knob>("Knob").op("BtnMove", &Knob::BtnMove);
    engine.find("Holder")->add<Knob>();
    overlayButton("BTSoi", {0, 0, 0}, R"j(["Holder.Knob.BtnMove"])j");
    settle();
    tap(640, 360);
    tap(640, 360);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(OverlayFixture, BadBindingsAreContentErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"j("Holder.Probe.hit")j", "expected a list of bindings"},
        {R"j([{"arg": 1}])j", "binding: missing \"call\""},
        {R"j([{"call": "Holder.Probe.hit", "when": 1}])j", "unknown field \"when\""},
        {R"j([{"call": "Holder.Probe.pick", "arg": "two"}])j", "\"arg\": expected a whole number"},
        {R"j([{"call": "Holder.Probe.hit", "arg": 2}])j", "takes no argument"},
        {R"j([{"call": "Holder.Probe.pick(1)", "arg": 2}])j", "argument given twice"},
        {R"j(["Holder.Probe.jump"])j", "has no operation \"jump\""},
        {R"j(["Kitchen.Probe.hit"])j", "no object \"Kitchen\""},
        {R"j([3])j", "binding: expected an object"},
    };
    Button& b = engine.create("B")->add<Button>();
    for (const Case& c : cases) {
        try {
            Button::readBindings(b, nlohmann::json::parse(c.json), refs);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << ": " << e.what();
        }
    }
    EXPECT_TRUE(b.bindings.empty());
}

TEST_F(OverlayFixture, CanvasReferenceSizeMustBePositive) {
    const ComponentType* type = engine.registry().find("Canvas");
    type->fields.at("referenceHeight")(*canvas, 720, refs);
    EXPECT_EQ(canvas->referenceHeight, 720);
    EXPECT_THROW(type->fields.at("referenceHeight")(*canvas, 0, refs), ContentError);
    EXPECT_THROW(type->fields.at("referenceWidth")(*canvas, -1, refs), ContentError);
    EXPECT_EQ(canvas->referenceHeight, 720);
}

} // namespace
