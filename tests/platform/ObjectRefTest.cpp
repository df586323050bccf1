// Object handles and components' owner checks across what can retire an object: destruction at
// the end of a frame, the object being freed while a later object takes its place, scene loads,
// copies, and the engine itself going away while handles and components are still held.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Runs a function when detached, to look at the world in the middle of a destruction.
struct OnDetach : Component {
    std::function<void()> run;
    void onDetach() override {
        // Calling an empty std::function throws, and one test attaches this component without
        // setting run.
        if (run) run();
    }
};

// Builds the same world for any scene number. The prepared scene stays empty because make does all
// the work, so make must be set before the first load.
struct OneScene : SceneSource {
    std::function<void(Engine&)> make;
    std::unique_ptr<PreparedScene> prepare(int) override { return std::make_unique<PreparedScene>(); }
    void build(Engine& e, int, PreparedScene&) override { make(e); }
};

TEST(ObjectRef, EmptyHandlesSayWhatIsMissingAndCompareEqual) {
    Engine engine;
    ObjectRef gone = engine.create("Gone");
    engine.destroy(gone);
    engine.tick({});
    struct Case {
        const char* label;
        ObjectRef ref;
        const char* says;
    } cases[] = {
        {"default", ObjectRef(), "empty object handle"},
        {"null object", ObjectRef(static_cast<Object*>(nullptr)), "empty object handle"},
        {"failed lookup", engine.find("Nobody"), "no active object named \"Nobody\""},
        {"failed path", engine.findPath("A/B"), "no object at \"A/B\""},
        {"destroyed", gone, "object was destroyed"},
    };
    for (const Case& c : cases) {
        // All the handles are equal to a default one although their texts differ: equality ignores
        // the reason a handle is empty.
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.ref);
        EXPECT_EQ(c.ref.get(), nullptr);
        EXPECT_EQ(c.ref.describe(), c.says);
        EXPECT_EQ(c.ref, ObjectRef());
        try {
            // The arrow operator itself throws, before name() can run. The exception is caught by
            // hand so that its text can be compared with what describe() gives.
            c.ref->name();
            ADD_FAILURE() << "no throw";
        } catch (const MissingObject& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
        ObjectRef copy = c.ref;
        EXPECT_EQ(copy.describe(), c.says) << "a copy keeps what was missing";
        ObjectRef moved = std::move(copy);
        EXPECT_EQ(moved.describe(), c.says);
    }
}

// Both objects carry the same name, so equality has to come from the object and not from what it
// is called; the lookup gives the one made first.
TEST(ObjectRef, HandlesToOneObjectAreEqualAndToAnotherNot) {
    Engine engine;
    Object& a = *engine.create("A");
    Object& b = *engine.create("A");
    EXPECT_EQ(ObjectRef(&a), engine.find("A"));
    EXPECT_FALSE(ObjectRef(&a) == ObjectRef(&b));
    EXPECT_FALSE(ObjectRef(&a) == ObjectRef());
}

TEST(ObjectRef, ALaterObjectInTheFreedPlaceDoesNotReviveOldHandles) {
    Engine engine;
    std::vector<ObjectRef> old;
    for (int i = 0; i < 50; ++i)
        old.push_back(engine.create("Old" + std::to_string(i)));
    for (auto& r : old)
        engine.destroy(r);
    engine.tick({});
    ASSERT_EQ(engine.objectCount(), 0u) << "the old objects are freed";
    // The newcomers take the places the old objects left.
    std::vector<ObjectRef> fresh;
    // The handles of each round join the old ones, so the rounds check 50, 100 and then 150 dead
    // handles while 50 new objects are alive.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i)
            fresh.push_back(engine.create("New"));
        // Checked while the newcomers are alive, since that is when a stale handle could mistake
        // one of them for its own object.
        for (auto& r : old) {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.describe(), "object was destroyed");
        }
        for (auto& r : fresh)
            EXPECT_TRUE(r);
        for (auto& r : fresh)
            engine.destroy(r);
        engine.tick({});
        for (auto& r : fresh)
            EXPECT_FALSE(r) << "round " << round;
        old.insert(old.end(), fresh.begin(), fresh.end());
        fresh.clear();
    }
}

TEST(ObjectRef, AHandleMadeToADestroyedObjectIsEmptyAtOnce) {
    Engine engine;
    Object& parent = *engine.create("Parent");
    Object& child = *engine.create("Child", &parent);
    // Children go first: the parent's detach sees its child already destroyed, not yet freed.
    ObjectRef seen;
    // Starts true so that a detach that never ran would fail the test; seen is empty from the
    // start and could not show it.
    bool childAlive = true;
    parent.add<OnDetach>().run = [&] {
        seen = ObjectRef(&child);
        childAlive = child.alive();
    };
    engine.destroy(&parent);
    engine.tick({});
    EXPECT_FALSE(childAlive);
    EXPECT_FALSE(seen);
}

TEST(ObjectRef, AnObjectHeldPastItsDestructionStillReadsEmpty) {
    Engine engine;
    Object& a = *engine.create("A");
    ObjectRef ref = &a;
    // Takes shared ownership, which keeps the object's memory readable after the engine has
    // destroyed it. The engine's count still drops to 0, so being held is not the same as being
    // alive.
    std::shared_ptr<Object> held = a.weak_from_this().lock();
    ASSERT_EQ(held.get(), &a);
    engine.destroy(ref);
    engine.tick({});
    EXPECT_EQ(engine.objectCount(), 0u);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ObjectRef(held.get())) << "a handle made now to the dead object";
    held.reset();
    EXPECT_FALSE(ref) << "and once it is freed";
}

TEST(ObjectRef, HandlesAndComponentsOutliveTheirEngine) {
    // Declared outside the block below so that they are still there after the engine's destructor
    // has run.
    ObjectRef found, made, missing, child;
    std::shared_ptr<Component> part;
    Ref<OnDetach> partRef;
    std::shared_ptr<Object> held; // kept past its engine, as a callback's capture might
    {
        Engine engine;
        // Registering the type gives typeName() its answer while the engine lives; once the engine
        // is gone the name reads "?".
        engine.registry().add<OnDetach>("OnDetach");
        made = engine.create("Made");
        child = engine.create("Child", made.get());
        found = engine.find("Child");
        missing = engine.find("Nobody");
        auto& c = made->add<OnDetach>();
        // Shares ownership of the component alone: made's object still goes with the engine, and
        // object() throws afterwards.
        part = c.self<Component>();
        partRef = made->ref<OnDetach>();
        held = child->weak_from_this().lock();
        EXPECT_TRUE(found);
        EXPECT_TRUE(part->isLive());
        EXPECT_EQ(part->typeName(), "OnDetach");
    }
    for (const ObjectRef* r : {&found, &made, &child}) {
        EXPECT_FALSE(*r);
        EXPECT_EQ(r->describe(), "object was destroyed");
        EXPECT_THROW((*r)->name(), MissingObject);
    }
    // A handle from a failed lookup never had an object, so it keeps its own text and does not
    // report a destruction.
    EXPECT_EQ(missing.describe(), "no active object named \"Nobody\"");
    // The component outlives its object: it knows the object is gone without reading it.
    EXPECT_FALSE(part->isLive());
    EXPECT_THROW(part->object(), MissingObject);
    EXPECT_EQ(part->typeName(), "?");
    EXPECT_FALSE(partRef);
    // Hiding or showing what is left of an object reaches for no engine.
    held->setActive(false);
    held->setActive(true);
    EXPECT_FALSE(ObjectRef(held.get()));
    // A new engine's objects take the freed places; the old handles stay empty.
    Engine next;
    for (int i = 0; i < 20; ++i)
        next.create("Made");
    EXPECT_FALSE(made);
    EXPECT_FALSE(found);
    EXPECT_FALSE(part->isLive());
    // Shows that the new engine does hold an object of that name, so the old handles are empty for
    // a reason other than a failed creation.
    EXPECT_TRUE(next.find("Made"));
}

TEST(ObjectRef, ManyEnginesComeAndGoAroundOneThatStays) {
    Engine stays;
    std::vector<ObjectRef> kept;
    for (int i = 0; i < 20; ++i)
        kept.push_back(stays.create("Stays" + std::to_string(i)));
    std::vector<ObjectRef> left;
    for (int e = 0; e < 100; ++e) {
        Engine passing;
        for (int i = 0; i < 30; ++i)
            passing.create("Passing" + std::to_string(i));
        ObjectRef one = passing.find("Passing" + std::to_string(e % 30));
        ASSERT_TRUE(one);
        // Every third engine destroys its object itself, starting with the first, while the others
        // leave that to the end of the iteration, so both ways of retiring an object are mixed.
        if (e % 3 == 0) {
            passing.destroy(one);
            passing.tick({});
            EXPECT_FALSE(one);
        }
        left.push_back(one);
        // Ticked while the passing engine still exists, so the two engines' work is interleaved.
        stays.tick({});
    }
    for (auto& r : left)
        EXPECT_FALSE(r);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(kept[i]);
        EXPECT_EQ(stays.find("Stays" + std::to_string(i)), kept[i]);
    }
}

TEST(ObjectRef, KeptObjectsSurviveLoadsAndTheSceneGoes) {
    Engine engine;
    auto source = std::make_unique<OneScene>();
    // Set before the source is moved into the engine, because the local pointer is null after
    // that.
    source->make = [](Engine& e) { e.create("Scenery"); };
    engine.setSceneSource(std::move(source));
    engine.loadSceneNow(0);
    ObjectRef scenery = engine.find("Scenery");
    ObjectRef music = engine.create("Music");
    ObjectRef tune = engine.create("Tune", music.get());
    // Only the root is named; the child Tune survives the load through its parent, and keptRoots()
    // lists one entry and not two.
    engine.keepAcrossLoads(*music);
    engine.loadSceneNow(0);
    EXPECT_FALSE(scenery);
    EXPECT_TRUE(music);
    EXPECT_TRUE(tune);
    EXPECT_TRUE(engine.find("Scenery")) << "the new scene's own";
    // The name is the same but the object is new, so the handle from the first load must not match
    // it.
    EXPECT_FALSE(engine.find("Scenery") == scenery);
    ASSERT_EQ(engine.keptRoots().size(), 1u);
    // Being kept protects an object from loads, not from an explicit destroy, which also takes its
    // child and clears the list of kept roots.
    engine.destroy(music);
    engine.tick({});
    EXPECT_FALSE(music);
    EXPECT_FALSE(tune);
    EXPECT_TRUE(engine.keptRoots().empty());
}

TEST(ObjectRef, CopiesAreTheirOwnObjects) {
    Engine engine;
    ObjectRef original = engine.create("Cake");
    engine.create("Cherry", original.get());
    // Copies the whole subtree, so the copy has a Cherry of its own under the same name.
    ObjectRef copy = engine.instantiate(original, {1, 2, 0});
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy == original);
    ASSERT_EQ(copy->transform().childCount(), 1);
    ObjectRef copiedCherry = copy->transform().children()[0];
    engine.destroy(original);
    engine.tick({});
    EXPECT_FALSE(original);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(copiedCherry);
    // With the original's Cherry destroyed, the lookup has to move on to the copied one.
    EXPECT_EQ(engine.find("Cherry"), copiedCherry);
}

TEST(ObjectRef, AComponentKnowsItsOwnerIsDestroyedBeforeItIsFreed) {
    Engine engine;
    ObjectRef a = engine.create("A");
    auto& probe = a->add<OnDetach>();
    // Holding the component lets it be questioned after the object is gone. The lambda below uses
    // these locals by reference, which works because the detach runs inside the tick.
    std::shared_ptr<Component> held = probe.self<Component>();
    // Starts false, so the test also fails if the detach never runs.
    bool liveInDetach = false;
    probe.run = [&] { liveInDetach = held->isLive(); };
    engine.destroy(a);
    engine.tick({});
    // An object is still live in its own detach, whereas a parent's detach finds its children
    // already destroyed.
    EXPECT_TRUE(liveInDetach) << "detach runs before the object is marked destroyed";
    EXPECT_FALSE(held->isLive());
    EXPECT_THROW(held->object(), MissingObject);
}

} // namespace
