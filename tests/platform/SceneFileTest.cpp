// Scene files: the table of bad files and their one-line messages, building a good file (tree,
// transforms, fields, references), never half-loading, kept objects made once, and DelayedCall.
#include "platform/core/SceneFile.h"
#include "ErrorText.h"
#include "platform/core/Registry.h"
#include "platform/motion/DelayedCall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
using platformtest::errorOf;
namespace fs = std::filesystem;

// Scene JSON becomes live objects through a registry that ties the names of types, fields and
// operations to C++ members, and this component gives it several kinds of field to fill and two
// operations to call. Some tests only prepare a text and look at the error; others write numbered
// files to a temporary folder, hand the engine a SceneFiles source and load by number; the
// DelayedCall tests then tick the engine and read the probe's counters. Types must be registered
// before a file that uses them is read, which the fixture does before each test.
struct SceneProbe : Component {
    int count = 0;
    float speed = 0;
    std::string label;
    // A file writes a reference as an object's name or its path from the root; null in a list
    // gives an empty reference.
    ObjectRef target;
    std::vector<ObjectRef> items;
    int hits = 0;
    // Scene time starts at 0, so -1 can only mean that hit() has not run.
    double hitTime = -1;

    void hit() {
        ++hits;
        hitTime = engine().time();
    }
    // Adds to the same counter as hit(), so calls with different amounts can be told apart by the
    // sum: 10, 1 and 100 make 111 only if each ran once.
    void add(int n) { hits += n; }
};

// The strings are the names that scene files use. The hits and hitTime members are left out, so a
// file cannot set them. DelayedCall, BoxCollider and ParticleEffect are not added here although
// the files use them: the engine's registry already knows them.
void registerTypes(Engine& engine) {
    engine.registry()
        .add<SceneProbe>("SceneProbe")
        .field("count", &SceneProbe::count)
        .field("speed", &SceneProbe::speed)
        .field("label", &SceneProbe::label)
        .field("target", &SceneProbe::target)
        .field("items", &SceneProbe::items)
        .op("hit", &SceneProbe::hit)
        .op("add", &SceneProbe::add);
}

// A scene folder of its own for each test.
class SceneFolder {
  public:
    // Needs a running test, whose name goes into the folder's name. Leftovers of an earlier run
    // are removed first, since a stray scene file could make a number ambiguous.
    SceneFolder() {
        auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("cupcake-scenes-" + std::string(info->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
    }
    ~SceneFolder() { fs::remove_all(root_); }
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(root_ / "scenes" / file) << text;
    }
    // Gives the root and not the scenes folder, because SceneFiles adds "scenes" itself.
    std::string path() const { return root_.string(); }

  private:
    fs::path root_;
};

class SceneFileTest : public testing::Test {
  protected:
    // Without this, each file with a SceneProbe would fail as having an unknown component type.
    void SetUp() override { registerTypes(engine); }
    Engine engine;
    SceneFolder folder;
};

struct BadFile {
    const char* what;
    const char* text;
    const char* message; // exact, after "bad.json: "; a trailing "..." matches a prefix
};

// Each row carries one fault. Some pairs show which check comes first: a particle count of
// 2147483647 fits an int and fails on the bound of 10000, while 1e30 already fails as a whole
// number. A speed of 1e39 fits a double but not a float, whose largest value is about 3.4e38. Rows
// with the j delimiter hold text like add(1)", whose bracket and quote would end a plain raw
// string.
const BadFile kBadFiles[] = {
    {"malformed JSON", R"({"objects": [})", "not valid JSON: parse error at line 1, column 14: ..."},
    {"not an object", "[]", R"(expected an object with "camera" and "objects")"},
    {"unknown top-level field", R"({"objets": []})", R"(field "objets": unknown field)"},
    {"objects not a list", R"({"objects": {}})", R"(field "objects": expected a list)"},
    {"camera size", R"({"camera": {"size": 0}})", R"(camera: field "size": must be more than 0)"},
    {"camera field", R"({"camera": {"zoom": 2}})", R"(camera: field "zoom": unknown field)"},
    {"object without name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
     R"(object #1 under "A": field "name": missing)"},
    {"name with a slash", R"({"objects": [{"name": "A/B"}]})",
     R"(object #1 at the root: field "name": must not contain '/')"},
    {"unknown object field", R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
     R"(object "A": field "postion": unknown field)"},
    {"wrong object value", R"({"objects": [{"name": "A", "children": [{"name": "B", "active": 1}]}]})",
     R"(object "A/B": field "active": expected true or false)"},
    {"bad position", R"({"objects": [{"name": "A", "position": [1, "2"]}]})",
     R"(object "A": field "position": expected [x, y] or [x, y, z])"},
    {"duplicate siblings", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
     R"(object "A": two objects have this path)"},
    {"component not an object", R"({"objects": [{"name": "A", "components": [3]}]})",
     R"(object "A": component #1: expected an object)"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{"count": 3}]}]})",
     R"(object "A": component #1: field "type": missing)"},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Drgg"}]}]})",
     R"(object "A": component Drgg: unknown component type)"},
    {"unknown field",
     R"({"objects": [{"name": "Holder", "children": [{"name": "Milk",
         "components": [{"type": "SceneProbe", "speeed": 2}]}]}]})",
     R"(object "Holder/Milk": component SceneProbe: field "speeed": unknown field)"},
    {"wrong value type",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "count": 1.5}]}]})",
     R"(object "A": component SceneProbe: field "count": expected a whole number)"},
    {"enabled not a flag",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "enabled": "no"}]}]})",
     R"(object "A": component SceneProbe: field "enabled": expected true or false)"},
    {"bad reference",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "target": "Bowl"}]}]})",
     R"(object "A": component SceneProbe: field "target": no object "Bowl")"},
    {"bad reference in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "items": ["A", "A/B"]}]}]})",
     R"(object "A": component SceneProbe: field "items": no object "A/B")"},
    {"ambiguous name",
     R"({"objects": [{"name": "P", "children": [{"name": "Egg"}]}, {"name": "Q", "children": [{"name": "Egg"}]},
         {"name": "A", "components": [{"type": "SceneProbe", "target": "Egg"}]}]})",
     R"(object "A": component SceneProbe: field "target": "Egg" names 2 objects; write its path)"},
    {"unknown operation",
     R"({"objects": [{"name": "A", "components": [{"type": "DelayedCall", "call": "A.SceneProbe.hitt"}]}]})",
     R"(object "A": component DelayedCall: field "call": component type "SceneProbe" has no operation "hitt")"},
    {"call of an unknown object",
     R"({"objects": [{"name": "A", "components": [{"type": "DelayedCall", "call": "B.SceneProbe.hit"}]}]})",
     R"(object "A": component DelayedCall: field "call": no object "B")"},
    {"argument to an operation without one",
     R"({"objects": [{"name": "A", "components": [{"type": "DelayedCall", "call": "A.SceneProbe.hit", "arg": 2}]}]})",
     R"(object "A": component DelayedCall: field "call": operation "SceneProbe.hit" takes no argument)"},
    {"argument twice",
     R"j({"objects": [{"name": "A", "components": [{"type": "DelayedCall", "call": "A.SceneProbe.add(1)", "arg": 2}]}]})j",
     R"(object "A": component DelayedCall: field "call": give the argument in "call" or "arg", not both)"},
    {"negative delay",
     R"({"objects": [{"name": "A", "components": [{"type": "DelayedCall", "delay": -1}]}]})",
     R"(object "A": component DelayedCall: field "delay": must not be negative)"},
    {"particle count past its bound",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", "count": 2147483647}]}]})",
     R"(object "Fx": component ParticleEffect: field "count": must be 0 to 10000)"},
    {"particle count past an int",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", "count": 1e30}]}]})",
     R"(object "Fx": component ParticleEffect: field "count": expected a whole number)"},
    {"particle lifetime past its bound",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", "lifetime": 1e9}]}]})",
     R"(object "Fx": component ParticleEffect: field "lifetime": must be above 0 and at most 3600 seconds)"},
    {"particle size past its bound",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", "size": 1000}]}]})",
     R"(object "Fx": component ParticleEffect: field "size": must be 0 to 100)"},
    {"number past a float",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", "speed": 1e39}]}]})",
     R"(object "Fx": component ParticleEffect: field "speed": number out of range)"},
};

TEST_F(SceneFileTest, BadFilesGiveOneLineNamingFileObjectAndField) {
    // One SceneFiles serves all the rows, so a failed text must not disturb the next one.
    SceneFiles files(engine, engine.registry(), folder.path());
    for (const BadFile& bad : kBadFiles) {
        // Names the row in a failure's output, as all rows share the same checks.
        SCOPED_TRACE(bad.what);
        std::string message = errorOf([&] { files.prepareText(bad.text, "bad.json"); });
        std::string expected = std::string("bad.json: ") + bad.message;
        if (expected.ends_with("...")) {
            // Cuts off the three dots and compares only that much of the message, so the JSON
            // parser's own wording after the position is left open.
            expected.resize(expected.size() - 3);
            EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
        } else {
            EXPECT_EQ(message, expected);
        }
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // Not one of the bad texts may have created an object, even those whose first objects were
    // good.
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(SceneFileTest, FindsTheFileByItsNumber) {
    // Files 1 and 10 share their first digit, so the number has to be matched up to the dash.
    folder.write("1-kitchen.json", R"({"objects": []})");
    folder.write("10-other.json", R"({"objects": []})");
    // Two files for one number are an error that names both, rather than a silent choice of one.
    folder.write("2-a.json", R"({})");
    folder.write("2-b.json", R"({})");
    SceneFiles files(engine, engine.registry(), folder.path());
    EXPECT_EQ(files.fileFor(1), folder.path() + "/scenes/1-kitchen.json");
    EXPECT_EQ(errorOf([&] { files.fileFor(3); }), folder.path() + "/scenes: no scene file \"3-*.json\"");
    EXPECT_EQ(errorOf([&] { files.fileFor(2); }),
              folder.path() + "/scenes: two files for scene 2: 2-a.json and 2-b.json");
    // The fault lies inside the file, so finding it succeeds and only prepare() fails; the message
    // then begins with the file's full path.
    folder.write("4-broken.json", R"({"objects": [{"name": "A", "layer": "x"}]})");
    EXPECT_EQ(errorOf([&] { files.prepare(4); }),
              folder.path() +
                  "/scenes/4-broken.json: object \"A\": field \"layer\": expected a whole number");
}

TEST_F(SceneFileTest, BuildsTheTreeWithTransformsFieldsAndReferences) {
    // Milk refers to Bowl/Egg, which comes later in the file, so references can only be resolved
    // once the whole tree is known. There are two objects called Egg, so the target needs its
    // path; Milk and Holder are unique and can be named without one, even though Milk lies deeper
    // in the tree.
    folder.write("0-good.json", R"({
      "camera": {"size": 7, "position": [1, 2, -10]},
      "objects": [
        {"name": "Holder", "tag": "Box", "layer": 2, "position": [1, 2], "rotation": [0, 0, 90], "scale": 2,
         "children": [
           {"name": "Milk", "position": [1, 0, 3], "scale": [1, 3],
            "components": [{"type": "SceneProbe", "count": 4, "speed": 1.5, "label": "m", "target": "Bowl/Egg",
                            "items": ["Milk", "Holder", null]},
                           {"type": "BoxCollider", "enabled": false, "size": [2, 2, 2]}]}]},
        {"name": "Bowl", "active": false, "children": [{"name": "Egg"}]},
        {"name": "Egg"}
      ]})");
    // The source has to be in place before a scene can be loaded by number.
    engine.setSceneSource(std::make_unique<SceneFiles>(engine, engine.registry(), folder.path()));
    engine.loadSceneNow(0);

    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_FLOAT_EQ(engine.camera().size, 7);
    EXPECT_EQ(engine.camera().position, Vec3(1, 2, -10));
    ObjectRef holder = engine.findPath("Holder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->tag(), "Box");
    EXPECT_EQ(holder->layer(), 2);
    // A single number for the scale applies to all three axes.
    EXPECT_EQ(holder->transform().localScale(), Vec3(2, 2, 2));
    // Placing an object while the scene is built must not count as a change of its transform.
    EXPECT_FALSE(holder->transform().hasChanged());

    ObjectRef milk = engine.findPath("Holder/Milk");
    ASSERT_TRUE(milk);
    // Two numbers set x and y, and z stays 1.
    EXPECT_EQ(milk->transform().localScale(), Vec3(1, 3, 1));
    Vec3 world = milk->transform().position(); // (1, 0) turned by 90 degrees and doubled, then moved
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.y, 4, 1e-5);
    // Holder's position has no z and so lies at 0; Milk's 3 is doubled by the parent's scale to 6.
    EXPECT_NEAR(world.z, 6, 1e-5);

    auto& probe = milk->get<SceneProbe>();
    EXPECT_EQ(probe.count, 4);
    EXPECT_FLOAT_EQ(probe.speed, 1.5f);
    EXPECT_EQ(probe.label, "m");
    EXPECT_EQ(probe.target, engine.findPath("Bowl/Egg")); // path wins over the name
    ASSERT_EQ(probe.items.size(), 3u);
    EXPECT_EQ(probe.items[0], milk);
    EXPECT_EQ(probe.items[1], holder);
    // The null keeps its place in the list, so the entries stay in step with the file.
    EXPECT_FALSE(probe.items[2]);
    // The file names the type BoxCollider, and it is found here through its base type.
    EXPECT_FALSE(milk->get<Collider>().enabled());
    EXPECT_FALSE(engine.findPath("Bowl")->activeSelf());
    // Egg has no active field of its own; it is off because its parent is.
    EXPECT_FALSE(engine.findPath("Bowl/Egg")->activeInHierarchy());
}

TEST_F(SceneFileTest, ABadFileLeavesTheLoadedSceneIntact) {
    folder.write("0-first.json",
                 R"({"objects": [{"name": "Keep", "components": [{"type": "SceneProbe"}]}]})");
    // The fault is in the last object, after a loader that builds as it reads would have made others.
    folder.write("1-bad.json", R"({"camera": {"size": 9}, "objects": [{"name": "New1"}, {"name": "New2"},
        {"name": "New3", "components": [{"type": "SceneProbe", "target": "Nowhere"}]}]})");
    engine.setSceneSource(std::make_unique<SceneFiles>(engine, engine.registry(), folder.path()));
    engine.loadSceneNow(0);

    // A direct load throws to its caller, and the checks below show that scene 0 is still the
    // current one.
    EXPECT_THROW(engine.loadSceneNow(1), ContentError);
    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_TRUE(engine.find("Keep"));
    // The bad file asks for 9 and the first file has no camera entry, so the size must still be
    // the 5 the engine started with.
    EXPECT_FLOAT_EQ(engine.camera().size, 5);

    // The same during play: the load after the frame fails and the runner gets the message.
    engine.loadScene(1);
    // The requested load is carried out within this tick, and its failure is kept in fatalError()
    // instead of being thrown.
    engine.tick({});
    EXPECT_NE(engine.fatalError().find("1-bad.json: object \"New3\""), std::string::npos);
    EXPECT_TRUE(engine.find("Keep"));
    // New1 has no fault of its own, but the whole file is refused for the sake of New3.
    EXPECT_FALSE(engine.find("New1"));
}

TEST_F(SceneFileTest, KeptObjectsAreNotMadeAgainAndStayReferable) {
    folder.write("0-title.json", R"({"objects": [
        {"name": "Keeper", "children": [{"name": "Inner", "components": [{"type": "SceneProbe"}]}]},
        {"name": "Other", "components": [{"type": "SceneProbe", "target": "Inner", "items": ["Keeper"]}]}]})");
    // This file does not list Keeper at all, so its references can only be met by the object kept
    // from scene 0.
    folder.write("1-next.json", R"({"objects": [
        {"name": "User", "components": [{"type": "SceneProbe", "target": "Keeper/Inner", "items": ["Keeper"]}]}]})");
    engine.setSceneSource(std::make_unique<SceneFiles>(engine, engine.registry(), folder.path()));
    engine.loadSceneNow(0);
    // Plain pointers are taken so that later checks can tell the same object from a new one with
    // the same name.
    Object* keeper = engine.find("Keeper").get();
    Object* inner = engine.find("Inner").get();
    // Only the parent is marked; Inner is kept with it as its child.
    engine.keepAcrossLoads(*keeper);

    engine.loadSceneNow(1);
    // The three are Keeper, its child Inner and the new User; Other went with its scene.
    EXPECT_EQ(engine.objectCount(), 3u);
    EXPECT_FALSE(engine.find("Other"));
    // A reference may name an object kept from an earlier scene.
    EXPECT_EQ(engine.find("User")->get<SceneProbe>().target.get(), inner);

    // The file of scene 0 lists Keeper and Inner again while the kept ones are still alive, which
    // is where second copies could appear.
    engine.loadSceneNow(0);
    int keepers = 0, inners = 0;
    engine.forEachObject([&](Object& o) {
        keepers += o.name() == "Keeper";
        inners += o.name() == "Inner";
    });
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(inners, 1);
    EXPECT_EQ(engine.find("Keeper").get(), keeper);
    EXPECT_EQ(inner->components().size(), 1u); // its components are not added twice either
    auto& other = engine.find("Other")->get<SceneProbe>();
    // Other is made anew, but its references lead to the kept objects and not to copies.
    EXPECT_EQ(other.target.get(), inner);
    ASSERT_EQ(other.items.size(), 1u);
    EXPECT_EQ(other.items[0].get(), keeper);
}

TEST_F(SceneFileTest, DelayedCallCallsOnceAfterItsDelay) {
    // The amounts tell the calls apart: Later adds 1, Now adds 10 and Off adds 100. The argument
    // may stand in "arg" or in brackets in the call, and both forms are used here.
    folder.write("0-calls.json", R"j({"objects": [
        {"name": "Target", "components": [{"type": "SceneProbe"}]},
        {"name": "Later", "components": [{"type": "DelayedCall", "call": "Target.SceneProbe.hit", "delay": 0.5}]},
        {"name": "Now", "components": [{"type": "DelayedCall", "call": "Target.SceneProbe.add", "arg": 10}]},
        {"name": "Off", "active": false,
         "components": [{"type": "DelayedCall", "call": "Target.SceneProbe.add(100)"}]}]})j");
    engine.setSceneSource(std::make_unique<SceneFiles>(engine, engine.registry(), folder.path()));
    engine.loadSceneNow(0);
    auto& probe = engine.find("Target")->get<SceneProbe>();

    engine.tick({}); // activation frame: the call without delay runs
    // Just the 10 from Now: Later is still waiting, and Off does not count while its object is
    // inactive.
    EXPECT_EQ(probe.hits, 10);
    // The half second is over after 30 of these frames; the other 10 would show a call that
    // repeats.
    for (int i = 0; i < 40; ++i)
        engine.tick({});
    EXPECT_EQ(probe.hits, 11);
    EXPECT_NEAR(probe.hitTime, 0.5, 1e-9); // activated at time 0, called 30 frames later

    engine.findPath("Off")->setActive(true); // counts from its own activation
    engine.tick({});
    // The 11 so far plus Off's 100. It has no delay, so it runs in the first frame after its
    // object is switched on.
    EXPECT_EQ(probe.hits, 111);
}

TEST_F(SceneFileTest, DelayedCallToAGoneObjectLogsAnError) {
    folder.write("0-calls.json", R"({"objects": [
        {"name": "Target", "components": [{"type": "SceneProbe"}]},
        {"name": "Caller", "components": [{"type": "DelayedCall", "call": "Target.SceneProbe.hit", "delay": 0.1}]}]})");
    engine.setSceneSource(std::make_unique<SceneFiles>(engine, engine.registry(), folder.path()));
    engine.loadSceneNow(0);
    // The target exists while the file is checked, so the load succeeds; it is gone only when the
    // call falls due.
    engine.destroy(engine.find("Target"));
    // At 60 frames a second the delay of 0.1 s takes 6 frames, so 10 ticks go past it.
    for (int i = 0; i < 10; ++i)
        engine.tick({});
    // One error in all: the failed call is not tried again in the frames that follow.
    EXPECT_EQ(engine.log().errorCount(), 1);
}

} // namespace
