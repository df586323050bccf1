// The dump's shape: top-level keys, one entry per object (active or not) with world placement and
// components, the hooks for component parts and sections, and the application's record.
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace platform;
using nlohmann::json;

// value shows in a dump only once an extension is set for the type: the placement test below
// expects just type and enabled for this component.
struct DumpProbe : Component {
    int value = 7;
};

class DumpTest : public testing::Test {
  protected:
    // The name given here is the one the tests expect under "type" and the one they pass to
    // setDumpExtension, so the three have to agree.
    void SetUp() override { engine.registry().add<DumpProbe>("DumpProbe"); }
    Engine engine;
};

TEST_F(DumpTest, HasEveryTopLevelKey) {
    // Three ticks bring the frame counter from 0 to 3 and the time to 3 / 60 = 0.05 s.
    for (int i = 0; i < 3; ++i)
        engine.tick({});
    engine.app().quit();
    engine.app().openLink("https://example.com/a");
    engine.app().openLink("https://example.com/b");
    engine.app().setCursorVisible(false);
    json d = makeDump(engine);
    EXPECT_EQ(d["seed"], 1);
    EXPECT_EQ(d["scene"], -1);
    EXPECT_EQ(d["frame"], 3);
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), 3.0 / 60);
    // A section without a writer is still there as an empty object, and a list without entries as
    // an empty array.
    EXPECT_EQ(d["game"], json::object());
    EXPECT_EQ(d["ads"], json::object());
    EXPECT_EQ(d["objects"], json::array());
    EXPECT_EQ(d["overlays"], json::array());
    // The first link waits behind the gate; the second came while it was open and is dropped.
    EXPECT_EQ(
        d["app"],
        (json{{"quit", true},
              {"opened", {"https://example.com/a", "https://example.com/b"}},
              {"launched", json::array()},
              {"cursorVisible", false},
              {"gate",
               {{"open", true}, {"answer", engine.app().gate().question().answerDigits()}, {"lockedFor", 0}}},
              {"settings", {{"effects", true}, {"music", true}}}}));
}

TEST_F(DumpTest, ListsEveryObjectWithItsPlacementAndComponents) {
    Object& root = *engine.create("Holder");
    root.setTag("Box");
    root.transform().setPosition({1, 2, 0});
    root.transform().setLocalEuler({0, 0, 90});
    root.transform().setLocalScale({2, 2, 2});
    root.add<Collider>().setEnabled(false);
    Object& child = *engine.create("Milk", &root);
    child.transform().setLocalPosition({0.1f, 0, 0});
    child.add<DumpProbe>();
    root.setActive(false);

    json objects = makeDump(engine)["objects"];
    ASSERT_EQ(objects.size(), 2u);
    // The type is written under its registered name, BoxCollider, not the class name Collider, and
    // a disabled component is listed all the same.
    EXPECT_EQ(objects[0], (json{{"name", "Holder"},
                                {"path", "Holder"},
                                {"tag", "Box"},
                                {"active", false},
                                {"position", {1, 2, 0}},
                                {"rotation", {0, 0, 90}},
                                {"scale", {2, 2, 2}},
                                {"components", {{{"type", "BoxCollider"}, {"enabled", false}}}},
                                {"children", 1}}));
    const json& milk = objects[1];
    EXPECT_EQ(milk["path"], "Holder/Milk");
    EXPECT_EQ(milk["active"], false); // active in the hierarchy
    // The parent is scaled by 2, yet 1 is expected: the scale written is the object's own, while
    // the position is the world one.
    EXPECT_EQ(milk["scale"], json({1, 1, 1}));
    EXPECT_EQ(milk["components"], json({{{"type", "DumpProbe"}, {"enabled", true}}}));
    EXPECT_EQ(milk["children"], 0);
    // World position: 0.1 along the turned, doubled x axis.
    EXPECT_NEAR(milk["position"][0].get<double>(), 1, 1e-6);
    // 0.1 x 2 = 0.2, turned by 90 degrees from x to y and added to the parent's (1, 2), gives (1,
    // 2.2).
    EXPECT_NEAR(milk["position"][1].get<double>(), 2.2, 1e-6);
    // Passing false keeps the local numbers, so the world position becomes (0.1, 0, 0). Widened to
    // double, 0.1f would print as 0.10000000149011612.
    child.transform().setParent(nullptr, false); // numbers are written as the floats they are
    EXPECT_EQ(makeDump(engine)["objects"][1]["position"].dump(), "[0.1,0.0,0.0]");
}

TEST_F(DumpTest, HooksWriteComponentPartsAndSections) {
    Object& a = *engine.create("A");
    a.add<DumpProbe>().value = 3;
    a.add<DumpProbe>().value = 4; // only the first of a type writes its part
    engine.create("B");
    // The hook gets the base type; the cast holds because DumpProbe is the class registered under
    // this name.
    engine.registry().setDumpExtension("DumpProbe", [](const Component& c, json& entry) {
        entry["probe"] = {{"value", static_cast<const DumpProbe&>(c).value}};
    });
    engine.registry().setDumpSection("game", [](Engine&, json& out) { out["Cake"] = 2; });
    engine.registry().setDumpSection("ads", [](Engine& e, json& out) { out["frame"] = e.frame(); });

    json d = makeDump(engine);
    // The part lands in the object's entry, beside "components", and holds 3 from the first probe,
    // not 4 from the second.
    EXPECT_EQ(d["objects"][0]["probe"], json({{"value", 3}}));
    EXPECT_FALSE(d["objects"][1].contains("probe"));
    EXPECT_EQ(d["game"], json({{"Cake", 2}}));
    // No tick has run yet, so the section's writer reads frame 0.
    EXPECT_EQ(d["ads"], json({{"frame", 0}}));
}

} // namespace
