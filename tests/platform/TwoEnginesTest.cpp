// Two engines in one process: each has its own registry, dump writers, collider ids, tween settings
// and lookups, and the current engine is the one running a frame, not the one made last.
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace platform;

namespace {

// Notes which engine was current in each of its frames.
struct Witness : Component {
    std::vector<Engine*> seen;
    void onFrame() override { seen.push_back(&Engine::current()); }
};

TEST(TwoEngines, ASecondEngineMadeTickedAndDestroyedLeavesTheFirstWhole) {
    Engine first;
    first.registry().add<Witness>("Witness");
    first.registry().setDumpSection("game", [](Engine&, nlohmann::json& out) { out["engine"] = "first"; });
    Object& cake = *first.create("Cake");
    cake.add<Collider>();
    Witness& firstWitness = cake.add<Witness>();
    tween::Id slide = 0;
    {
        Engine::Scope scope(first);
        tween::init({.defaultEase = Ease::Linear});
        slide = tween::moveX(cake, 6, 1);
    }
    first.tick({});

    {
        Engine second;
        EXPECT_THROW(Engine::current(), MissingObject) << "made last is not current";
        EXPECT_EQ(second.registry().find("Witness"), nullptr);
        EXPECT_NE(second.registry().find("BoxCollider"), nullptr);
        Object& other = *second.create("Cake");
        other.add<Collider>();
        Witness& secondWitness = other.add<Witness>();
        {
            Engine::Scope scope(second);
            tween::init({.defaultEase = Ease::OutQuad});
            tween::moveX(other, -3, 0.5);
        }
        for (int i = 0; i < 40; ++i)
            second.tick({});
        first.tick({});
        EXPECT_EQ(secondWitness.seen, std::vector<Engine*>(40, &second));
        EXPECT_EQ(second.find("Cake").get(), &other);
        EXPECT_NEAR(other.transform().position().x, -3, 1e-4);
    }

    // Half a second in (the tween's first frame is the one after the call): the first engine's
    // linear default still holds.
    for (int i = 0; i < 29; ++i)
        first.tick({});
    EXPECT_NEAR(cake.transform().position().x, 3, 1e-3);
    EXPECT_EQ(firstWitness.seen, std::vector<Engine*>(31, &first));
    {
        Engine::Scope scope(first);
        EXPECT_TRUE(tween::running(slide));
    }
    for (int i = 0; i < 40; ++i)
        first.tick({});
    EXPECT_NEAR(cake.transform().position().x, 6, 1e-4);
    {
        Engine::Scope scope(first);
        EXPECT_FALSE(tween::running(slide));
    }

    EXPECT_EQ(first.find("Cake").get(), &cake);
    EXPECT_EQ(first.physics().colliderCount(), 1u);
    EXPECT_EQ(first.hitTest(first.camera().worldToScreen(cake.transform().position()).x,
                            first.camera().worldToScreen(cake.transform().position()).y),
              &cake);
    nlohmann::json dump = makeDump(first);
    EXPECT_EQ(dump["game"], nlohmann::json({{"engine", "first"}}));
    EXPECT_EQ(dump["objects"][0]["components"], nlohmann::json({{{"type", "BoxCollider"}, {"enabled", true}},
                                                                {{"type", "Witness"}, {"enabled", true}}}));
    EXPECT_EQ(first.log().errorCount(), 0);
}

TEST(TwoEngines, ScopesNestAndRestoreTheEngineBefore) {
    Engine a, b;
    EXPECT_THROW(Engine::current(), MissingObject);
    {
        Engine::Scope outer(a);
        EXPECT_EQ(&Engine::current(), &a);
        {
            Engine::Scope inner(b);
            EXPECT_EQ(&Engine::current(), &b);
        }
        EXPECT_EQ(&Engine::current(), &a);
        b.tick({}); // a frame makes its engine current for the frame only
        EXPECT_EQ(&Engine::current(), &a);
    }
    EXPECT_THROW(Engine::current(), MissingObject);
}

// Triggers pair colliders by their ids: colliders of two engines with the same ids never mix.
TEST(TwoEngines, TriggerEntriesStayWithinTheirEngine) {
    struct Entries : Component {
        int count = 0;
        void onTriggerEnter(Collider&) override { ++count; }
    };
    auto world = [](Engine& e) -> Entries& {
        Object& mould = *e.create("Mould");
        mould.add<Collider>().isTrigger = true;
        Object& bag = *e.create("Bag");
        bag.add<Collider>();
        return mould.add<Entries>();
    };
    Engine a, b;
    Entries& inA = world(a);
    Entries& inB = world(b);
    for (int i = 0; i < 3; ++i) {
        a.tick({});
        b.tick({});
    }
    EXPECT_EQ(inA.count, 1);
    EXPECT_EQ(inB.count, 1);
}

} // namespace
