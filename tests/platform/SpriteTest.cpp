// The sprite collection's frame index (good and malformed files), and the Sprite's frame choice:
// frames from the index or declared by the scene, a missing frame keeping the old one with an error.
#include "platform/media/Sprite.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;

namespace {

// The tests feed frame indexes as JSON text or as a file into a SpriteCollection, then let a
// Sprite in an engine choose among those frames. A name can be shown if the engine's collection
// has it or if that very sprite declared it; otherwise show returns false and the old frame stays.
// Reading an index is all or nothing: a fault raises a ContentError and leaves the collection
// empty in these tests. Scene fields are called directly through the registry, with a resolver
// that throws, since frame names are not object references.
struct NoReferences : ReferenceResolver {
    using ReferenceResolver::ReferenceResolver;
    // Throws rather than returning an empty reference, so a field that tried to look up an object
    // would fail its test.
    ObjectRef resolve(const std::string& name) const override { throw ContentError("no object " + name); }
};

// ---------------------------------------------------------------- collection

TEST(SpriteCollection, ReadsFramesWithTheirSizes) {
    SpriteCollection frames;
    // Soi's own pixelsPerUnit overrides the 200 of the whole index.
    frames.readIndex(R"j({"pixelsPerUnit": 200, "frames": {
        "Cupcake-3": {"texture": "cupcakes.png", "rect": [256, 0, 400, 300]},
        "Soi": {"texture": "oven.png", "rect": [0, 10, 50, 100], "pixelsPerUnit": 100}}})j",
                     "frames.json", "art");
    ASSERT_EQ(frames.size(), 2u);
    const SpriteFrame* cake = frames.find("Cupcake-3");
    ASSERT_NE(cake, nullptr);
    // Texture names are joined to the folder passed in; building the expected path the same way
    // keeps the separator right on each platform.
    EXPECT_EQ(cake->texture, (std::filesystem::path("art") / "cupcakes.png").string());
    EXPECT_EQ(cake->x, 256);
    EXPECT_EQ(cake->width, 400);
    // 400 x 300 pixels at 200 per unit give 2 x 1.5 units. Soi's 50 x 100 at its own 100 give 0.5
    // x 1.
    EXPECT_EQ(cake->size(), Vec3(2, 1.5f, 0));
    EXPECT_EQ(frames.find("Soi")->size(), Vec3(0.5f, 1, 0));
    EXPECT_EQ(frames.find("cupcake-3"), nullptr); // names are exact
}

TEST(SpriteCollection, MissingIndexFileIsNotAnError) {
    SpriteCollection frames;
    // An absent file gives false, whereas an index that is there but faulty throws.
    EXPECT_FALSE(frames.loadIndex("/nonexistent/frames.json"));
    EXPECT_EQ(frames.size(), 0u);
}

TEST(SpriteCollection, LoadsAnIndexFileBesideItsTextures) {
    auto dir = std::filesystem::temp_directory_path() / "sprite-test-index";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the index is complete on disk
    // before it is loaded.
    std::ofstream(dir / "frames.json")
        << R"j({"frames": {"egg-1": {"texture": "egg.png", "rect": [0, 0, 100, 50]}}})j";
    SpriteCollection frames;
    ASSERT_TRUE(frames.loadIndex((dir / "frames.json").string()));
    // Textures are looked for beside the index. The image itself does not exist here, so loading
    // an index does not open its textures.
    EXPECT_EQ(frames.find("egg-1")->texture, (dir / "egg.png").string());
    EXPECT_EQ(frames.find("egg-1")->size(), Vec3(1, 0.5f, 0)); // 100 pixels per unit by default
    std::filesystem::remove_all(dir);
}

TEST(SpriteCollection, MalformedIndexNamesTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a part of the full error text. The rect cases guard against number tricks:
    // 16000 + 1000 passes 16384 though each fits alone, and 18446744073709551615 would turn into
    // -1 if squeezed into a signed 64-bit number, so ranges must be checked before narrowing.
    const Case cases[] = {
        {"{", "frames.json: not valid JSON"},
        {"[]", "frames.json: expected an object"},
        {R"j({"frame": {}})j", "frames.json: unknown field \"frame\""},
        {R"j({"pixelsPerUnit": 0, "frames": {}})j", "\"pixelsPerUnit\" must be above 0"},
        {R"j({"frames": {"A": {"rect": [0, 0, 1, 1]}}})j", "frame \"A\": missing \"texture\""},
        {R"j({"frames": {"A": {"texture": "a.png"}}})j", "frame \"A\": missing \"rect\""},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 1]}}})j",
         "\"rect\" must be [x, y, width, height]"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 1.5, 1]}}})j", "in whole pixels"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 0, 1]}}})j", "a size above 0"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 2147483647, 1]}}})j",
         "frame \"A\": \"rect\" must lie within 16384 x 16384 pixels"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [16000, 0, 1000, 1]}}})j",
         "must lie within 16384"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 18446744073709551615, 1, 1]}}})j",
         "must lie within 16384"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 1, 9223372036854775807]}}})j",
         "must lie within 16384"},
        {R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 1, 1], "pivot": 1}}})j",
         "unknown field \"pivot\""},
    };
    for (const Case& c : cases) {
        // A new collection for each case, so the size check below sees only what this text left
        // behind.
        SpriteCollection frames;
        try {
            frames.readIndex(c.text, "frames.json", "");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(frames.size(), 0u) << c.text;
    }
}

TEST(SpriteCollection, BadFrameAfterGoodOnesAddsNone) {
    SpriteCollection frames;
    // A is valid and comes first; it must not be kept when B is refused, or a failed read would
    // leave half an index.
    EXPECT_THROW(frames.readIndex(R"j({"frames": {"A": {"texture": "a.png", "rect": [0, 0, 1, 1]},
                                                 "B": {"texture": "", "rect": [0, 0, 1, 1]}}})j",
                                  "frames.json", ""),
                 ContentError);
    EXPECT_EQ(frames.find("A"), nullptr);
}

// ---------------------------------------------------------------- sprite

struct SpriteFixture : ::testing::Test {
    Engine engine;
    // Owned by its object in the engine; valid as long as that object lives.
    Sprite* sprite = nullptr;

    void SetUp() override {
        // Read before the sprite exists. At the default 100 pixels per unit the frame measures 3 x
        // 2 units.
        engine.system<SpriteCollection>().readIndex(
            R"j({"frames": {"Microwave-Open": {"texture": "oven.png", "rect": [0, 0, 300, 200]}}})j",
            "frames.json", "");
        sprite = &engine.create("Oven")->add<Sprite>();
    }
};

TEST_F(SpriteFixture, ShowsFramesOfTheCollectionAndDeclaredOnes) {
    EXPECT_TRUE(sprite->show("Microwave-Open"));
    EXPECT_EQ(sprite->frame(), "Microwave-Open");
    ASSERT_NE(sprite->frameInfo(), nullptr);
    EXPECT_EQ(sprite->drawSize(), Vec3(3, 2, 0));

    // This frame is not in the collection; declaring it is what makes the next show succeed.
    sprite->declare("Microwave-Close");
    EXPECT_TRUE(sprite->show("Microwave-Close"));
    EXPECT_EQ(sprite->frameInfo(), nullptr); // declared only: the renderer draws a stand-in
    // Without pixels to measure, a declared frame is drawn at 1 x 1 until the sprite's size is
    // set, as done next.
    EXPECT_EQ(sprite->drawSize(), Vec3(1, 1, 0));
    sprite->size = {2, 0.5f, 0};
    EXPECT_EQ(sprite->drawSize(), Vec3(2, 0.5f, 0));
    // Showing a frame that is only declared must not count as an error.
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(SpriteFixture, MissingFrameKeepsTheOldOneAndLogs) {
    sprite->show("Microwave-Open");
    EXPECT_FALSE(sprite->show("Cream-9"));
    EXPECT_EQ(sprite->frame(), "Microwave-Open");
    EXPECT_TRUE(engine.log().contains("error: no sprite frame \"Cream-9\""));
    // Exactly one: the successful show logged nothing, and the failed one logged once.
    EXPECT_EQ(engine.log().errorCount(), 1);
}

TEST_F(SpriteFixture, DeclarationsBelongToTheirSprite) {
    Sprite& other = engine.create("Other")->add<Sprite>();
    other.declare("Spoon-2");
    // The name is known to the other sprite only; declarations are not shared through the
    // collection.
    EXPECT_FALSE(sprite->show("Spoon-2"));
    EXPECT_TRUE(other.show("Spoon-2"));
}

TEST_F(SpriteFixture, SceneFieldsSetAndDeclareFrames) {
    const ComponentType* type = engine.registry().find("Sprite");
    ASSERT_NE(type, nullptr);
    NoReferences refs(engine.registry());
    // Unlike show, the scene field accepts a name the collection lacks and declares it, which is
    // why showing it again works further down.
    type->fields.at("frame")(*sprite, "Microwave-Close", refs);
    // Braces around one string make a JSON array with one element, the form this field wants; the
    // bare string at the end of the test is refused.
    type->fields.at("frames")(*sprite, nlohmann::json{"Microwave-Half"}, refs);
    type->fields.at("order")(*sprite, 4, refs);
    EXPECT_EQ(sprite->frame(), "Microwave-Close");
    EXPECT_EQ(sprite->order, 4);
    EXPECT_TRUE(sprite->show("Microwave-Half"));
    // Half has replaced Close by now, so this shows that the declaration outlasts the frame being
    // changed.
    EXPECT_TRUE(sprite->show("Microwave-Close"));
    EXPECT_THROW(type->fields.at("frame")(*sprite, "", refs), ContentError);
    EXPECT_THROW(type->fields.at("frames")(*sprite, "Microwave-Half", refs), ContentError);
}

} // namespace
