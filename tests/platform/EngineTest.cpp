// The engine's object lifecycle and frame loop: handles, the failure rule, destruction timing,
// keep-across-loads, scene loading after the frame and pointer dispatch.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace platform;

namespace {

// A scene source whose scenes are functions that build objects.
struct FunctionScenes : SceneSource {
    // Keyed by scene index; an index without an entry stands for a scene that can't be loaded.
    std::map<int, std::function<void(Engine&)>> scenes;
    std::unique_ptr<PreparedScene> prepare(int index) override {
        // Refusing here lets a load fail before anything is built. build() relies on it:
        // scenes[index] would insert an empty function for an unknown index, and calling that
        // throws std::bad_function_call.
        if (!scenes.count(index)) throw ContentError("no scene " + std::to_string(index));
        // The scene functions need nothing loaded beforehand, so the prepared part stays empty and
        // build() ignores it.
        return std::make_unique<PreparedScene>();
    }
    void build(Engine& e, int index, PreparedScene&) override { scenes[index](e); }
};

// Records the hooks it receives, in order, into a shared journal.
struct Probe : Component {
    // Not owned. Probes made by the fixture share one journal, so it also shows the order of hooks
    // between objects; with null, note() does nothing.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // Runs after "frame" has been noted, so a callback that throws still leaves its line in the
    // journal.
    std::function<void()> onFrameDo;
    bool passes = false; // passes its presses on to the reaction layer
    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
    void onActivate() override { note("activate"); }
    void onFrame() override {
        note("frame");
        if (onFrameDo) onFrameDo();
    }
    void onPointerDown() override { note("down"); }
    bool passedPress() const override { return passes; }
    void onPointerDrag() override { note("drag"); }
    void onPointerUp() override { note("up"); }
    // Notes the other object's name, not its probe's label, since the other object need not have a
    // probe: "mould:enter Bag".
    void onTriggerEnter(Collider& other) override { note("enter " + other.object().name()); }
};

struct EngineFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> journal;

    // Returns the component so that a test can go on to set onFrameDo or passes on it.
    Probe& probe(Object& o, const std::string& label) {
        auto& p = o.add<Probe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
    // Every tick gets the same input, so a pressed flag given here would count as a new press in
    // each frame. The pointer tests therefore call engine.tick() themselves for each step.
    void frames(int n, Input in = {}) {
        for (int i = 0; i < n; ++i)
            engine.tick(in);
    }
    // Pointer held at a world point, as the backend would report it.
    Input at(Vec3 world, bool held, bool pressed = false, bool released = false) {
        // Input is in screen coordinates. The conversion uses the camera as it is at this call, so
        // the result is meant for the tick that follows.
        Vec3 s = engine.camera().worldToScreen(world);
        Input in;
        in.x = s.x, in.y = s.y, in.held = held, in.pressed = pressed, in.released = released;
        return in;
    }
};

TEST_F(EngineFixture, HandleReadsEmptyOnlyAfterEndOfFrameDestruction) {
    ObjectRef a = engine.create("A");
    engine.destroy(a);
    EXPECT_TRUE(a) << "destruction waits for the end of the frame";
    EXPECT_TRUE(engine.find("A"));
    frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(engine.find("A"));
    // Following an empty handle throws rather than crashing, which is what the failure rule tested
    // below builds on.
    EXPECT_THROW(a->name(), MissingObject);
    engine.destroy(a); // an empty handle does nothing
    engine.destroy(engine.find("nothing"));
    // One more frame carries out whatever the two requests above might have left for its end.
    frames(1);
}

TEST_F(EngineFixture, DestroyingAParentTakesItsChildren) {
    ObjectRef p = engine.create("P");
    ObjectRef c = engine.create("C", p.get());
    // Only the parent is asked for; the child's handle has to read empty after the same end of
    // frame.
    engine.destroy(p);
    frames(1);
    EXPECT_FALSE(c);
}

TEST_F(EngineFixture, DelayedDestructionHappensAtTheFrameItIsDue) {
    // Asked between frames, as a script line is, it counts from the next frame (frame 0).
    ObjectRef a = engine.create("A");
    engine.destroy(a, 2.0);
    // 2.0 s x 60 = 120 frames. These ticks run frames 0 to 119, so the object is still there; the
    // tick after them is frame 120, at whose end it goes.
    frames(120);
    EXPECT_TRUE(a);
    frames(1);
    EXPECT_FALSE(a) << "gone at the end of frame 0 + 120";
}

TEST_F(EngineFixture, FailureRuleStopsTheCallbackAndTheNextOneRuns) {
    Object& o = *engine.create("O");
    int before = 0, after = 0, next = 0;
    // The empty handle throws between the two counters, so before goes up and after does not. The
    // exception ends this callback alone: the second probe on the same object still runs.
    probe(o, "first").onFrameDo = [&] {
        ++before;
        engine.find("Missing")->setName("x");
        ++after;
    };
    probe(o, "second").onFrameDo = [&] { ++next; };
    frames(2);
    // Two calls in two frames: a component whose callback failed is called again in the next
    // frame, and each failure logs its own error.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(engine.log().errorCount(), 2);
    EXPECT_TRUE(engine.log().contains("error: no active object named \"Missing\""));
}

TEST_F(EngineFixture, MissingComponentIsLoggedWithObjectAndType) {
    Object& o = *engine.create("Oven");
    // get() fails when the component is absent, where tryGet() gives an empty result. The message
    // uses the registered name BoxCollider, not the class name.
    probe(o, "p").onFrameDo = [&] { o.get<Collider>(); };
    frames(1);
    EXPECT_TRUE(engine.log().contains("error: object \"Oven\" has no BoxCollider"));
}

TEST_F(EngineFixture, LookupsAreExactAmongActiveObjects) {
    ObjectRef a = engine.create("Button");
    ObjectRef b = engine.create("Button");
    // Differs only in case, so it must never answer for "Button".
    engine.create("button");
    EXPECT_EQ(engine.find("Button").get(), a.get()) << "earliest made first";
    a->setActive(false);
    // With the first one inactive, the search passes over it to the next active object of that
    // name.
    EXPECT_EQ(engine.find("Button").get(), b.get());
    ObjectRef parent = engine.create("Parent");
    engine.create("Child", parent.get());
    parent->setActive(false);
    EXPECT_FALSE(engine.find("Child")) << "inactive through its parent";
    EXPECT_TRUE(engine.findPath("Parent/Child")) << "paths find inactive objects";
    b->setName("Renamed");
    // The only object still called "Button" is a, which is inactive; the renamed one must no
    // longer be found under its old name.
    EXPECT_FALSE(engine.find("Button"));
    EXPECT_EQ(engine.find("Renamed").get(), b.get());
}

TEST_F(EngineFixture, ActivationRunsOnceBeforeTheFirstFrameHook) {
    Object& o = *engine.create("O");
    Probe& p = probe(o, "p");
    // Disabled before its first frame, the component gets no activation either; that is put off
    // until it is enabled, not lost.
    p.setEnabled(false);
    frames(1);
    EXPECT_TRUE(journal.empty());
    p.setEnabled(true);
    frames(2);
    // Two frames after enabling give one activation and two frame hooks, with the activation
    // first.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:activate", "p:frame", "p:frame"}));
}

TEST_F(EngineFixture, InactiveObjectsActivateWhenShown) {
    Object& o = *engine.create("O");
    // The same rule one level up: the component itself is enabled, but its object is inactive, and
    // that alone holds back activation.
    o.setActive(false);
    probe(o, "p");
    frames(1);
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:activate", "p:frame"}));
}

TEST_F(EngineFixture, RemovedComponentGetsNoHooksButItsCallbacksStillWork) {
    Object& o = *engine.create("O");
    Probe& p = probe(o, "p");
    // Taken before the removal, so the component can still be reached afterwards, as from a
    // callback that holds on to it.
    auto keep = p.self<Probe>();
    frames(1);
    o.removeComponent(p);
    o.removeComponent(p); // asking twice is harmless
    EXPECT_TRUE(o.tryGet<Probe>()) << "still found until the end of the frame";
    frames(1);
    EXPECT_FALSE(o.tryGet<Probe>());
    // Both lines come from the first frame. In the second the component was still found on its
    // object, yet its hook was no longer called.
    EXPECT_EQ(journal.size(), 2u) << "activate and one frame only";
    EXPECT_EQ(&keep->object(), &o) << "a removed component still reaches its object";
}

TEST_F(EngineFixture, SceneLoadHappensAfterTheFrameAndKeptObjectsExistOnce) {
    auto scenes = std::make_unique<FunctionScenes>();
    scenes->scenes[0] = [](Engine& e) {
        // The scene function runs again on every load of scene 0, so it has to ask for the kept
        // object first; without this check the second load would make another "Music".
        if (!e.keptFromScene(0, "Music")) {
            Object& m = *e.create("Music");
            // The scene index and key given here are what keptFromScene(0, "Music") looks for on
            // the next load.
            e.markSceneOrigin(m, 0, "Music");
            e.keepAcrossLoads(m);
        }
        e.create("Title");
    };
    scenes->scenes[1] = [](Engine& e) { e.create("Kitchen"); };
    engine.setSceneSource(std::move(scenes));
    // loadSceneNow() builds the scene before it returns, while loadScene() only asks for it and
    // the change comes at the end of the next tick.
    engine.loadSceneNow(0);
    engine.loadScene(1);
    EXPECT_TRUE(engine.find("Title")) << "the old scene stays until the end of the frame";
    frames(1);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_FALSE(engine.find("Title"));
    EXPECT_TRUE(engine.find("Kitchen"));
    EXPECT_TRUE(engine.find("Music"));
    engine.loadScene(0);
    frames(1);
    int music = 0;
    // Adds 1 for each object of that name. find() would stop at the first one and so could not
    // show a duplicate.
    engine.forEachObject([&](Object& o) { music += o.name() == "Music"; });
    EXPECT_EQ(music, 1);
}

TEST_F(EngineFixture, FailedSceneLoadKeepsTheOldSceneAndReports) {
    auto scenes = std::make_unique<FunctionScenes>();
    scenes->scenes[0] = [](Engine& e) { e.create("Title"); };
    engine.setSceneSource(std::move(scenes));
    engine.loadSceneNow(0);
    // Scene 7 is not in the map, so prepare() throws. The old scene is still whole then, and the
    // exception's text becomes the engine's fatalError().
    engine.loadScene(7);
    frames(1);
    EXPECT_TRUE(engine.find("Title"));
    EXPECT_EQ(engine.fatalError(), "no scene 7");
}

TEST_F(EngineFixture, PointerPressesTheNearestColliderDragsAndReleases) {
    Object& far = *engine.create("Far");
    far.transform().setPosition({0, 0, 5});
    far.add<Collider>();
    Object& near = *engine.create("Near");
    near.transform().setPosition({0, 0, 1});
    near.add<Collider>();
    probe(far, "far");
    probe(near, "near");
    // Lets both probes activate first, so that the journal cleared next holds only pointer and
    // frame lines.
    frames(1);
    journal.clear();
    // Press, hold, release, one tick each. The release frame gives "up" without another "drag",
    // and the far object, on the same line of sight, hears nothing of the pointer.
    engine.tick(at({0, 0}, true, true));
    engine.tick(at({0.2f, 0}, true));
    engine.tick(at({0.2f, 0}, false, false, true));
    // Pointer dispatch comes before the per-frame hooks of the same frame; dragging starts in the
    // frame after the press.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"near:down", "far:frame", "near:frame", "near:drag", "far:frame",
                                        "near:frame", "near:up", "far:frame", "near:frame"}));
}

TEST_F(EngineFixture, OverlayIsHitBeforeColliders) {
    Object& world = *engine.create("World");
    world.add<Collider>();
    Object& overlay = *engine.create("Overlay");
    probe(world, "world");
    probe(overlay, "overlay");
    // Answers with the overlay for every point. That object has no collider, so the press can
    // reach it only through this test, while the world's collider lies right under the pointer.
    engine.setOverlayHitTest([&](float, float) { return &overlay; });
    frames(1);
    journal.clear();
    engine.tick(at({0, 0}, true, true));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "overlay:down"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "world:down"), journal.end());
}

// The reaction layer: hit areas that only a press nothing else took reaches. Ray casts against the
// default layers and trigger detection never see them; a press on a collider whose components take
// no press (a picture with a box), or pass it on after hearing it, goes on to them, and that object
// still gets its drag and release.
TEST_F(EngineFixture, ThePressNothingTookGoesOnToTheReactionLayer) {
    struct Passive : Component {}; // takes no press
    Object& reaction = *engine.create("Reaction");
    // At z 0 this area is nearer to the camera than the objects at z 1 and covers them all, so by
    // depth alone it would take every press. It is the layer that puts it last.
    reaction.add<Collider>().setSize({10, 10, 1});
    reaction.setLayer(kReactionLayer);
    probe(reaction, "reaction");
    Object& task = *engine.create("Task");
    task.transform().setPosition({-2, 0, 1});
    task.add<Collider>();
    probe(task, "task");
    Object& scenery = *engine.create("Scenery");
    scenery.transform().setPosition({2, 0, 1});
    scenery.add<Collider>();
    // Gives the object a component that doesn't handle presses, so the press has to go on although
    // a collider was hit.
    scenery.add<Passive>();
    Object& passer = *engine.create("Passer");
    passer.transform().setPosition({0, 2, 1});
    passer.add<Collider>();
    probe(passer, "passer").passes = true;
    frames(1);
    EXPECT_FALSE(engine.physics().raycast(engine.camera().screenRay(640, 360), 1000)) << "open ground";
    // The same ray finds the area once its layer is asked for by name, which shows that the miss
    // above is due to the layer and not to the place.
    auto layerHit = engine.physics().raycastLayer(engine.camera().screenRay(640, 360), 1000, kReactionLayer);
    ASSERT_TRUE(layerHit);
    EXPECT_EQ(layerHit->object, &reaction);

    struct Case {
        Vec3 at;
        std::vector<std::string> presses;
    };
    // In order: open ground, an object that takes the press, one that takes none, and one that
    // hears it and passes it on. In the last case the passer must come before the reaction.
    for (const Case& c : {Case{{0, 0}, {"reaction:down"}}, Case{{-2, 0}, {"task:down"}},
                          Case{{2, 0}, {"reaction:down"}}, Case{{0, 2}, {"passer:down", "reaction:down"}}}) {
        journal.clear();
        engine.tick(at(c.at, true, true));
        engine.tick(at(c.at, false, false, true));
        std::vector<std::string> presses;
        // Three probes write a frame line in each tick as well; only the presses matter here, in
        // the order they came.
        for (const std::string& line : journal)
            if (line.ends_with(":down")) presses.push_back(line);
        EXPECT_EQ(presses, c.presses) << c.at.x;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "reaction:up"), 0) << "only its press is told";
    }

    Object& bag = *engine.create("Bag");
    // Made at the origin, inside the reaction area, so on ordinary layers these two would overlap.
    // Either side's entry would show in the journal, as both have probes.
    bag.add<Collider>().isTrigger = true;
    probe(bag, "bag");
    journal.clear();
    frames(3);
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.find("enter") != std::string::npos; }),
              0)
        << "no trigger entry with a reaction area";
}

// Counts its hooks and then calls the base ones, which do nothing.
struct CallsBase : Component {
    int frames = 0, steps = 0;
    void onFrame() override {
        ++frames;
        // Calling the base hook must not cost the component its later calls; the counters would
        // stop short of the frame count if it did.
        Component::onFrame();
    }
    void onPhysicsStep() override {
        ++steps;
        Component::onPhysicsStep();
    }
};
// Overrides nothing itself: its hooks come from the class in between and must be called just the
// same.
struct InheritsHooks : CallsBase {};

TEST_F(EngineFixture, EveryOverriddenHookRunsEachFrameHoweverTheComponentWasMade) {
    engine.registry().add<InheritsHooks>("InheritsHooks");
    Object& o = *engine.create("O");
    std::vector<std::pair<const char*, CallsBase*>> cases = {
        {"added", &o.add<CallsBase>()},
        {"derived", &o.add<InheritsHooks>()},
    };
    // The registry makes the component without an object, so it is attached separately below. The
    // cast holds because InheritsHooks derives from CallsBase.
    auto made = engine.registry().find("InheritsHooks")->make();
    cases.emplace_back("from the registry", static_cast<CallsBase*>(made.get()));
    o.addComponent(made);
    // Built with plain make_shared, so the engine first sees this component in addComponent() and
    // has to find its hooks from there.
    auto plain = std::make_shared<CallsBase>();
    cases.emplace_back("made without telling the engine", plain.get());
    o.addComponent(plain);
    struct Plain : Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    // The yardstick for the steps: it overrides the physics hook alone and never calls the base
    // one.
    auto& reference = o.add<Plain>();
    frames(10);
    for (auto& [what, c] : cases) {
        EXPECT_EQ(c->frames, 10) << what;
        EXPECT_EQ(c->steps, reference.steps) << what;
    }
    // Ten frames last 10 / 60 = 0.167 s, which holds 8 whole steps of 0.02 s; the rest waits for
    // later frames.
    EXPECT_EQ(reference.steps, 8);
}

TEST_F(EngineFixture, PhysicsStepsFollowTheFixedStep) {
    struct Stepper : Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    auto& s = engine.create("S")->add<Stepper>();
    frames(60);
    // 60 frames of 1 / 60 s make 1 s, and 1 / 0.02 = 50, so some frames run no step at all.
    EXPECT_EQ(s.steps, 50) << "0.02 s steps in one second of 60 frames";
}

TEST_F(EngineFixture, TriggerEntryFiresOncePerStartOfOverlap) {
    Object& trigger = *engine.create("Mould");
    trigger.add<Collider>().isTrigger = true;
    probe(trigger, "mould");
    Object& bag = *engine.create("Bag");
    // Starts well clear of the trigger, so the first overlap comes from the move below and not
    // from the way the scene was set up.
    bag.transform().setPosition({5, 0, 0});
    bag.add<Collider>();
    frames(2);
    journal.clear();
    auto enters = [&] { return std::count(journal.begin(), journal.end(), "mould:enter Bag"); };
    bag.transform().setPosition({0.5f, 0, 0});
    // Ten frames of unbroken overlap must still give a single entry.
    frames(10);
    EXPECT_EQ(enters(), 1);
    bag.transform().setPosition({5, 0, 0});
    // The engine needs frames in which the two are apart to see the overlap end; only then does
    // the return count as a new start.
    frames(3);
    bag.transform().setPosition({0, 0, 0});
    frames(3);
    EXPECT_EQ(enters(), 2);
    // With no trigger left the overlap is forgotten: one again is a new start.
    trigger.get<Collider>().isTrigger = false;
    frames(3);
    EXPECT_EQ(enters(), 2);
    trigger.get<Collider>().isTrigger = true;
    frames(3);
    EXPECT_EQ(enters(), 3);
}

TEST_F(EngineFixture, CopiesCarryChildrenAndComponentsAndLandWhereAsked) {
    Object& tpl = *engine.create("Topping");
    tpl.transform().setLocalScale({2, 2, 2});
    tpl.add<Collider>().setSize({3, 3, 3});
    engine.create("Cherry", &tpl);
    Object& parent = *engine.create("ToppingParent");
    parent.transform().setPosition({1, 1, 0});
    // The position asked for is in world space. Under a parent at (1, 1, 0), the world point (4,
    // 5, 0) becomes the local (3, 4, 0).
    ObjectRef copy = engine.instantiate(&tpl, {4, 5, 0}, {}, &parent);
    EXPECT_EQ(copy->name(), "Topping(Clone)");
    EXPECT_EQ(copy->transform().parent(), &parent);
    EXPECT_EQ(copy->transform().position(), Vec3(4, 5, 0));
    EXPECT_EQ(copy->transform().localPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(copy->transform().childCount(), 1);
    ASSERT_TRUE(copy->tryGet<Collider>());
    EXPECT_EQ(copy->get<Collider>().size(), Vec3(3, 3, 3));
    // Names are matched whole, so "Topping(Clone)" doesn't answer here, and the template is still
    // in place under its own name.
    EXPECT_EQ(engine.find("Topping").get(), &tpl);
}

} // namespace
