// The draw list built from a scene, without GL: drawing order (sorting order, then depth), the
// orthographic view of turned and mirrored sprites, what a wider or narrower screen sees, canvases
// on top and anchored to the screen's centre, textures from the frame index, placeholders and
// particles, and what is not drawn at all.
#include "platform/render/SceneDrawing.h"
#include "SpriteObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/Particles.h"
#include "platform/media/Sprite.h"
#include "platform/motion/SpriteAnimator.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::render;

namespace {

struct Box {
    float left, right, bottom, top, cx, cy;
};

// The screen rectangle a quad covers, and its centre.
Box boxOf(const DrawList& list, size_t quad) {
    const Vertex* v = &list.vertices()[quad * 4];
    Box b{v[0].x, v[0].x, v[0].y, v[0].y, 0, 0};
    for (int i = 0; i < 4; ++i) {
        b.left = std::min(b.left, v[i].x), b.right = std::max(b.right, v[i].x);
        b.bottom = std::min(b.bottom, v[i].y), b.top = std::max(b.top, v[i].y);
        b.cx += v[i].x / 4, b.cy += v[i].y / 4;
    }
    return b;
}

// Default camera (half height 5 at the origin) on a 1280 x 720 screen: 72 pixels a world unit.
struct DrawingFixture : ::testing::Test {
    Engine engine;
    TextureStore textures;
    SceneDrawing drawing{textures};
    DrawList list;

    void SetUp() override { drawing.labelPlaceholders = false; }

    Sprite& sprite(const std::string& frame, Vec3 position, int order = 0, Object* parent = nullptr) {
        Sprite& s = rendertest::addSprite(engine, frame, position, parent);
        s.order = order;
        return s;
    }
    void build() { drawing.build(engine, list); }
    Box box(size_t quad) const { return boxOf(list, quad); }
};

TEST_F(DrawingFixture, SortingOrderFirstThenFartherDepthFirstThenHierarchy) {
    sprite("front", {-3, 0, 0}, 2);
    sprite("far", {-1, 0, 5}, 1);
    sprite("near", {1, 0, -5}, 1);
    sprite("back", {3, 0, 0}, -1);
    sprite("tieA", {5, 0, 0}, 1);
    build();
    ASSERT_EQ(list.quadCount(), 5u);
    // In drawing order: back (-1), then order 1 by depth far (z 5), tie (z 0), near (z -5), then front.
    std::vector<float> xs;
    for (size_t i = 0; i < 5; ++i)
        xs.push_back((box(i).cx - 640) / 72);
    EXPECT_NEAR(xs[0], 3, 1e-3);
    EXPECT_NEAR(xs[1], -1, 1e-3);
    EXPECT_NEAR(xs[2], 5, 1e-3);
    EXPECT_NEAR(xs[3], 1, 1e-3);
    EXPECT_NEAR(xs[4], -3, 1e-3);
    EXPECT_EQ(list.batches().size(), 1u); // one texture, one run
}

TEST_F(DrawingFixture, TurnsAboutXOrYSquashOrMirrorAsAnOrthographicCameraSeesThem) {
    struct Case {
        Vec3 euler;
        float width, height; // in pixels of a 1 x 1 sprite
        bool mirrored;
    };
    const Case cases[] = {
        {{0, 0, 0}, 72, 72, false},  {{0, 60, 0}, 36, 72, false}, {{60, 0, 0}, 72, 36, false},
        {{0, 180, 0}, 72, 72, true}, {{0, 90, 0}, 0, 72, false},  {{0, 0, 45}, 101.82f, 101.82f, false},
        {{180, 0, 0}, 72, 72, true},
    };
    for (const Case& c : cases) {
        engine.forEachObject([&](Object& o) { engine.destroy(&o); });
        engine.tick({});
        Sprite& s = sprite("card", {0, 0, 0});
        s.object().transform().setLocalEuler(c.euler);
        build();
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        if (c.width == 0) {
            EXPECT_EQ(list.quadCount(), 0u) << "edge-on sprites draw nothing";
            continue;
        }
        ASSERT_EQ(list.quadCount(), 1u);
        Box b = box(0);
        EXPECT_NEAR(b.right - b.left, c.width, 0.05f);
        EXPECT_NEAR(b.top - b.bottom, c.height, 0.05f);
        // The first corner is the sprite's own bottom-left: mirrored, it lands on the right or top.
        const Vertex& first = list.vertices()[0];
        bool crossed = first.x > b.cx + 1 || first.y > b.cy + 1;
        EXPECT_EQ(crossed, c.mirrored);
    }
}

TEST_F(DrawingFixture, AnUprightSpriteIsNeverDrawnMirroredButSquashesTheSame) {
    // A tray flipping over, a box turning round: the picture reads the right way at every angle.
    for (Vec3 euler :
         {Vec3{180, 0, 0}, Vec3{120, 0, 0}, Vec3{0, 180, 0}, Vec3{0, 150, 30}, Vec3{0, 0, 180}}) {
        engine.forEachObject([&](Object& o) { engine.destroy(&o); });
        engine.tick({});
        Sprite& s = sprite("card", {0, 0, 0});
        s.upright = true;
        s.object().transform().setLocalEuler(euler);
        build();
        SCOPED_TRACE(testing::Message() << "euler " << euler.x << " " << euler.y << " " << euler.z);
        ASSERT_EQ(list.quadCount(), 1u);
        const auto& v = list.vertices();
        // Corners in the sprite's own order (bottom-left, bottom-right, top-right): turning the
        // same way round as on screen means the picture is not mirrored.
        float cross = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
        EXPECT_GT(cross, 0);
    }
    // Squashed as before: half a turn away from edge-on about x is half the height.
    engine.forEachObject([&](Object& o) { engine.destroy(&o); });
    engine.tick({});
    Sprite& s = sprite("card", {0, 0, 0});
    s.upright = true;
    s.object().transform().setLocalEuler({120, 0, 0});
    build();
    Box b = box(0);
    EXPECT_NEAR(b.right - b.left, 72, 0.05f);
    EXPECT_NEAR(b.top - b.bottom, 36, 0.05f);
}

TEST_F(DrawingFixture, ASpriteWithALeastWidthNeverTurnsIntoASliverNorShears) {
    // A bag tipping round while it turns about y: drawn as its own picture squashed across its
    // width, never below the least width, with the height and lean the turn shows.
    struct Case {
        Vec3 euler;
        bool upright;
        float width, height; // across and along the picture's own axes, pixels of a 1 x 1 sprite
        float lean;          // degrees the picture's up leans to the left
        bool mirrored;
    };
    const float c35 = std::cos(35 * 3.14159265f / 180), c60 = 0.5f;
    const Case cases[] = {
        {{0, 0, 0}, false, 72, 72, 0, false},         // untouched when not turned
        {{0, 0, 30}, false, 72, 72, 30, false},       // a turn in the picture's plane is rigid
        {{0, 60, 0}, false, 36, 72, 0, false},        // wider than the least: as the camera sees it
        {{0, 90, 0}, false, 0.5f * 72, 72, 0, false}, // edge-on: the least width
        {{0, 90, 35}, true, 0.5f * 72, c35 * 72, 0, false},
        {{0, 120, 0}, false, 36, 72, 0, true}, // past edge-on: mirrored, as the camera sees it
        {{0, 120, 0}, true, 36, 72, 0, false}, // ... unless upright
        {{0, 180, 70}, false, 72, 72, -70, true},
        {{0, 180, 70}, true, 72, 72, -70, false},
        {{60, 0, 0}, false, 72, c60 * 72, 0, false},
    };
    for (const Case& c : cases) {
        engine.forEachObject([&](Object& o) { engine.destroy(&o); });
        engine.tick({});
        Sprite& s = sprite("bag", {0, 0, 0});
        s.minWidth = 0.5f;
        s.upright = c.upright;
        s.object().transform().setLocalEuler(c.euler);
        build();
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z
                                        << (c.upright ? " upright" : ""));
        ASSERT_EQ(list.quadCount(), 1u);
        // Corners bottom-left, bottom-right, top-right: the picture's own x and y axes on screen.
        const auto& v = list.vertices();
        float xX = v[1].x - v[0].x, xY = v[1].y - v[0].y, yX = v[2].x - v[1].x, yY = v[2].y - v[1].y;
        EXPECT_NEAR(std::hypot(xX, xY), c.width, 0.05f);
        EXPECT_NEAR(std::hypot(yX, yY), c.height, 0.05f);
        EXPECT_NEAR(xX * yX + xY * yY, 0, 0.05f) << "a rectangle, not sheared";
        EXPECT_NEAR(std::atan2(-yX, yY) * 180 / 3.14159265f, c.lean, 0.05f);
        EXPECT_EQ(xX * yY - xY * yX < 0, c.mirrored);
    }
}

TEST_F(DrawingFixture, CameraKeepsItsHeightAndWiderScreensSeeMoreOnTheSides) {
    sprite("edge", {10, 4, 0}); // beyond the sides of 16:9 (8.9 units), inside 21:9 (11.7 units)
    struct Case {
        int width, height;
        bool seen;
    };
    for (Case c :
         {Case{1280, 720, false}, Case{1680, 720, true}, Case{2520, 1080, true}, Case{720, 720, false}}) {
        engine.camera().setScreen(c.width, c.height);
        build();
        SCOPED_TRACE(c.width);
        ASSERT_EQ(list.quadCount(), c.seen ? 1u : 0u);
        if (!c.seen) continue;
        float pixelsPerUnit = float(c.height) / 10;
        Box b = box(0);
        EXPECT_NEAR(b.top - b.bottom, pixelsPerUnit, 0.01f) << "a unit is a tenth of the height";
        EXPECT_NEAR(b.cx, float(c.width) / 2 + 10 * pixelsPerUnit, 0.01f);
        EXPECT_NEAR(b.cy, float(c.height) / 2 + 4 * pixelsPerUnit, 0.01f);
    }
}

TEST_F(DrawingFixture, CanvasDrawsOnTopFromTheScreenCentreScaledByHeightOrANarrowWidth) {
    sprite("world", {0, 0, 0}, 100);
    Object& canvasObject = *engine.create("Canvas");
    canvasObject.transform().setLocalPosition({50, 50, 0}); // a canvas's own placement is ignored
    Canvas& canvas = canvasObject.add<Canvas>();
    Sprite& low = sprite("low", {-600, 0, 0}, 5, &canvasObject);
    low.size = {100, 100, 0};
    Sprite& high = sprite("high", {0, 0, 0}, 9, &canvasObject);
    high.size = {200, 100, 0};
    Object& group = *engine.create("group", &canvasObject);
    group.transform().setLocalScale({2, 2, 1});
    sprite("child", {100, 50, 0}, 0, &group).size = {10, 10, 0};

    for (int width : {1280, 960, 1920}) {
        engine.camera().setScreen(width, 720);
        build();
        SCOPED_TRACE(width);
        ASSERT_EQ(list.quadCount(), 4u);
        EXPECT_NEAR(box(0).cx, float(width) / 2, 0.01f) << "world first, whatever its order";
        // A screen narrower than the reference shape fits the overlay to its width.
        float k = std::min(720.0f / canvas.referenceHeight, float(width) / canvas.referenceWidth);
        // Then the canvas by sorting order: child (0), low (5), high (9).
        EXPECT_NEAR(box(1).cx, float(width) / 2 + 200 * k, 0.01f);
        EXPECT_NEAR(box(1).cy, 360 + 100 * k, 0.01f);
        EXPECT_NEAR(box(1).right - box(1).left, 20 * k, 0.01f);
        EXPECT_NEAR(box(2).cx, float(width) / 2 - 600 * k, 0.01f);
        EXPECT_NEAR(box(3).right - box(3).left, 200 * k, 0.01f);
    }
}

TEST_F(DrawingFixture, NothingIsDrawnForHiddenSwitchedOffOrEmptySprites) {
    sprite("inactive", {0, 0, 0}).object().setActive(false);
    Object& parent = *engine.create("parent");
    parent.setActive(false);
    sprite("underInactive", {0, 0, 0}, 0, &parent);
    sprite("disabled", {0, 0, 0}).setEnabled(false);
    sprite("clear", {0, 0, 0}).color.a = 0;
    sprite("scaledAway", {0, 0, 0}).object().transform().setLocalScale({0, 0, 0});
    engine.create("noFrame")->add<Sprite>();
    Object& offCanvas = *engine.create("offCanvas");
    offCanvas.add<Canvas>().setEnabled(false);
    sprite("onOffCanvas", {0, 0, 0}, 0, &offCanvas);
    build();
    EXPECT_EQ(list.quadCount(), 0u);
}

TEST_F(DrawingFixture, PlaceholdersAreRoundedBoxesColouredByFrameNameAndLabelled) {
    Color a = placeholderColor("Milk"), b = placeholderColor("Bowl");
    EXPECT_EQ(a, placeholderColor("Milk"));
    EXPECT_NE(a, b);
    for (Color c : {a, b}) {
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.45f) << "soft, never dark";
        EXPECT_EQ(c.a, 1);
    }
    Sprite& s = sprite("Milk", {0, 0, 0});
    s.size = {3, 1, 0};
    s.color = {1, 1, 1, 0.5f};
    drawing.labelPlaceholders = true;
    build();
    ASSERT_GT(list.quadCount(), 1u) << "the box and the strokes of its label";
    const Vertex& v = list.vertices()[0];
    EXPECT_NEAR(v.halfWidth, 108, 0.01f);
    EXPECT_NEAR(v.halfHeight, 36, 0.01f);
    EXPECT_GT(v.radius, 0);
    EXPECT_EQ(v.rgba[3], 128);
    EXPECT_EQ(v.rgba[0], uint8_t(std::lround(a.r * 255)));
    EXPECT_EQ(list.vertices()[4].halfWidth, 0) << "label strokes are plain";
}

TEST_F(DrawingFixture, FramesWithTexturesUseTheirRegionAndUnreadableOnesAreReportedOnce) {
    auto dir = std::filesystem::temp_directory_path() / "cupcake-render-textures";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(
        writePng((dir / "sheet.png").string(), 64, 32, std::vector<uint8_t>(64 * 32 * 4, 200), error));
    engine.system<SpriteCollection>().readIndex(
        R"({"pixelsPerUnit": 16, "frames": {
            "Cup": {"texture": "sheet.png", "rect": [16, 8, 32, 16]},
            "Gone": {"texture": "missing.png", "rect": [0, 0, 8, 8]}}})",
        "frames.json", dir.string());
    sprite("Cup", {0, 0, 0});
    sprite("Gone", {2, 0, 0});
    build();
    build();
    ASSERT_EQ(list.quadCount(), 2u);
    ASSERT_EQ(list.batches().size(), 2u);
    const Vertex* cup = &list.vertices()[0];
    EXPECT_GT(list.batches()[0].texture, 0);
    EXPECT_NEAR(cup[0].u, 0.25f, 1e-6);
    EXPECT_NEAR(cup[2].u, 0.75f, 1e-6);
    EXPECT_NEAR(cup[2].v, 0.25f, 1e-6) << "top edge of the region";
    EXPECT_NEAR(cup[0].v, 0.75f, 1e-6);
    EXPECT_EQ(cup[0].halfWidth, 0) << "art is drawn as it is";
    EXPECT_NEAR(box(0).right - box(0).left, 2 * 72, 0.01f) << "32 pixels at 16 a unit";
    EXPECT_EQ(list.batches()[1].texture, kWhiteTexture) << "the missing art shows as a placeholder";
    ASSERT_EQ(engine.log().errorCount(), 1);
    EXPECT_NE(engine.log().lines().back().find("missing.png"), std::string::npos);
}

// The renderer lets go of every texture the loaded scenes do not use: what their sprites show and
// their animators' clips may show count, on inactive objects too; what a destroyed object showed,
// or a texture only looked up, does not.
TEST_F(DrawingFixture, TexturesInUseAreThoseOfTheLoadedObjects) {
    auto dir = std::filesystem::temp_directory_path() / "cupcake-render-in-use";
    std::filesystem::create_directories(dir);
    std::string error;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        ASSERT_TRUE(writePng((dir / name).string(), 8, 8, std::vector<uint8_t>(8 * 8 * 4, 90), error));
    engine.system<SpriteCollection>().readIndex(
        R"({"pixelsPerUnit": 8, "frames": {
            "A": {"texture": "a.png", "rect": [0, 0, 8, 8]}, "B": {"texture": "b.png", "rect": [0, 0, 8, 8]},
            "C": {"texture": "c.png", "rect": [0, 0, 8, 8]}, "D": {"texture": "d.png", "rect": [0, 0, 8, 8]}}})",
        "frames.json", dir.string());
    Object& shown = sprite("A", {0, 0, 0}).object();
    Object& hidden = sprite("B", {1, 0, 0}).object();
    hidden.setActive(false);
    hidden.add<SpriteAnimator>().clips.push_back({"blink", {"B", "C"}, 4});
    int a = textures.lookup((dir / "a.png").string()), b = textures.lookup((dir / "b.png").string());
    int c = textures.lookup((dir / "c.png").string()), d = textures.lookup((dir / "d.png").string());
    uint32_t releases = textures.releases();
    build();
    EXPECT_EQ(textures.releases(), releases + 1) << "the first frame of a scene notes its textures";
    EXPECT_TRUE(textures.inUse(a) && textures.inUse(b) && textures.inUse(c));
    EXPECT_FALSE(textures.inUse(d));
    build();
    EXPECT_EQ(textures.releases(), releases + 1) << "the same scene again notes nothing";

    engine.destroy(&shown);
    engine.tick({});
    drawing.noteSceneTextures(engine);
    EXPECT_FALSE(textures.inUse(a));
    EXPECT_TRUE(textures.inUse(b));
}

TEST_F(DrawingFixture, ParticlesAreSoftDotsOfTheirSizeAndColourInTheirOrder) {
    sprite("under", {0, 0, 0}, 0);
    sprite("over", {0, 0, 0}, 5);
    Object& emitter = *engine.create("emitter");
    ParticleEffect& fx = emitter.add<ParticleEffect>();
    fx.count = 3;
    fx.speed = 0;
    fx.size = 0.5f;
    fx.order = 2;
    fx.startColor = {1, 0, 0, 1};
    fx.endColor = {1, 0, 0, 1};
    engine.tick({});
    fx.play();
    build();
    ASSERT_EQ(list.quadCount(), 5u);
    for (size_t q = 1; q < 4; ++q) {
        Box b = box(q);
        EXPECT_NEAR(b.right - b.left, 36, 0.01f);
        EXPECT_NEAR(list.vertices()[q * 4].radius, 18, 0.01f) << "round";
        EXPECT_EQ(list.vertices()[q * 4].rgba[1], 0);
    }
}

} // namespace

namespace {

// A texture with more detail than the screen shows is uploaded at half size (or less), averaged in
// premultiplied colour; one drawn at or above its own size keeps every texel.
TEST(TextureDetail, TexturesKeepOnlyTheDetailTheScreenShows) {
    auto dir = std::filesystem::temp_directory_path() / "cupcake-render-detail";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "four.png").string(), error;
    // 4 x 4: left half opaque red, right half clear.
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &rgba[size_t(y * 4 + x) * 4];
            p[0] = 255, p[3] = 255;
        }
    ASSERT_TRUE(writePng(path, 4, 4, rgba, error));

    struct Case {
        float pixelsPerTexel;
        int width;
    };
    for (Case c : {Case{0, 4}, Case{1.5f, 4}, Case{0.8f, 4}, Case{0.7f, 3}, Case{0.5f, 2}, Case{0.36f, 2},
                   Case{0.1f, 1}}) {
        TextureStore store;
        int id = store.lookup(path);
        ASSERT_GT(id, 0);
        store.noteDrawScale(id, c.pixelsPerTexel);
        Image image;
        ASSERT_TRUE(store.takeImage(id, image, error)) << error;
        EXPECT_EQ(image.width, c.width) << c.pixelsPerTexel;
        EXPECT_EQ(image.height, c.width);
    }
    Image half;
    ASSERT_TRUE(decodeImageScaled(path, 0.5f, half, error));
    ASSERT_EQ(half.rgba.size(), 2u * 2 * 4);
    EXPECT_EQ(half.rgba[0], 255); // the red half stays red and opaque
    EXPECT_EQ(half.rgba[3], 255);
    EXPECT_EQ(half.rgba[4 + 3], 0); // the clear half stays clear, with no colour of its own
    EXPECT_EQ(half.rgba[4], 0);
    // Three of four pixels a side: the middle one shares the red and the clear half.
    Image most;
    ASSERT_TRUE(decodeImageScaled(path, 0.75f, most, error));
    ASSERT_EQ(most.width, 3);
    const uint8_t expected[3][4] = {{255, 0, 0, 255}, {128, 0, 0, 128}, {0, 0, 0, 0}};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(most.rgba[size_t(x) * 4 + size_t(c)], expected[x][c]) << x << " " << c;
    EXPECT_FALSE(decodeImageScaled((dir / "none.png").string(), 0.5f, half, error));
    EXPECT_NE(error.find("none.png"), std::string::npos);
}

} // namespace

namespace {

// The mask of the run that holds a quad.
Mask maskOf(const DrawList& list, size_t quad) {
    for (const Batch& b : list.batches())
        if (quad >= b.firstQuad && quad < b.firstQuad + b.quadCount) return b.mask;
    return {};
}

} // namespace

TEST_F(DrawingFixture, CutAndClipShapesGoBeforeTheirGroupsWhichTestTheirBits) {
    sprite("Wall", {-6, 0, 0}, -5);
    Sprite& cake = sprite("Cake", {-4, 0, 0}, 1);
    cake.maskGroup = "cake";
    sprite("Topping", {0, 1, 0}, 3, &cake.object()); // in the cake's group by its parent
    Sprite& bite = sprite("Bite", {-4, 0, 0}, 8);
    bite.mask = MaskRole::Cut, bite.maskGroup = "cake";
    sprite("Stamp", {2, 0, 0}, 5).maskGroup = "stamps";
    Sprite& shape = sprite("Shape", {2, 0, 0}, 0);
    shape.mask = MaskRole::Clip, shape.maskGroup = "stamps";
    sprite("Free", {4, 0, 0}, 9);
    build();
    // Groups take bits in the order their shapes are drawn: stamps clip 2, cake cut 4.
    struct Case {
        float x;
        Mask mask;
    };
    const Case expected[] = {
        {-6, {}},        // the wall: before anything masked, unmasked
        {2, {2, 0, 0}},  // the clip's shape into the stencil ...
        {-4, {4, 0, 0}}, // ... and the bite's, before every member
        {2, {}},         // the clip shows as itself
        {-4, {0, 4, 0}}, // the cake: not where it is cut
        {-4, {0, 4, 0}}, // the topping, up one unit: likewise
        {2, {0, 2, 2}},  // the stamp: only inside the clip
        {4, {}},         // the bite shows nothing of its own; free sprites are unmasked
    };
    ASSERT_EQ(list.quadCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR((box(i).cx - 640) / 72, expected[i].x, 1e-3) << "quad " << i;
        EXPECT_EQ(maskOf(list, i), expected[i].mask) << "quad " << i;
    }
    EXPECT_EQ(list.firstMaskedQuad(), 1u);
}

// The bitten edge of a cut: its rim frame, over what the group draws (the members' shapes, written
// into a bit of their own) and outside every cut of the group, its own included.
struct RimFixture : DrawingFixture {
    void SetUp() override {
        DrawingFixture::SetUp();
        auto dir = std::filesystem::temp_directory_path() / "cupcake-render-rims";
        std::filesystem::create_directories(dir);
        std::string error;
        ASSERT_TRUE(writePng((dir / "rim.png").string(), 8, 8, std::vector<uint8_t>(8 * 8 * 4, 150), error));
        engine.system<SpriteCollection>().readIndex(
            R"({"pixelsPerUnit": 8, "frames": {"Rim": {"texture": "rim.png", "rect": [0, 0, 8, 8]}}})",
            "frames.json", dir.string());
    }
    Sprite& cut(Vec3 at, const std::string& group, const std::string& rim = "") {
        Sprite& s = sprite("Bite", at, 8);
        s.mask = MaskRole::Cut, s.maskGroup = group, s.rim = rim;
        return s;
    }
    // Quad i stands at (x, y) in world units from the screen's centre, under that mask.
    void expectQuad(size_t i, float x, float y, Mask mask) {
        SCOPED_TRACE(testing::Message() << "quad " << i);
        Box b = box(i);
        EXPECT_NEAR((b.cx - 640) / 72, x, 1e-3);
        EXPECT_NEAR((b.cy - 360) / 72, y, 1e-3);
        EXPECT_EQ(maskOf(list, i), mask);
    }
};

TEST_F(RimFixture, ARimDrawsOverWhatItsGroupDrawsAndOutsideEveryCut) {
    sprite("Wall", {-6, 0, 0}, -5);
    Sprite& cake = sprite("Cake", {0, 0, 0}, 1);
    cake.maskGroup = "cake";
    sprite("Topping", {0, 1, 0}, 3, &cake.object());
    cut({1, 0, 0}, "cake", "Rim").rimSize = {2, 1.5f, 0};
    cut({-1, 0, 0}, "cake"); // a plain cut: a hole only
    sprite("Free", {4, 0, 0}, 9);
    build();
    struct Case {
        float x, y;
        Mask mask;
        float width = 72, height = 72;
    };
    const Case expected[] = {
        {-6, 0, {}},                     // the wall
        {0, 0, {128, 0, 0}},             // the members' shapes, into the top bit ...
        {0, 1, {128, 0, 0}},             //
        {1, 0, {1, 0, 0}},               // ... and the cuts', as before
        {-1, 0, {1, 0, 0}},              //
        {0, 0, {0, 1, 0}},               // the cake and its topping, where not cut
        {0, 1, {0, 1, 0}},               //
        {1, 0, {0, 129, 128}, 144, 108}, // the rim: its own size, on what the group drew, not cut
        {4, 0, {}},                      // free sprites are unmasked
    };
    ASSERT_EQ(list.quadCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        expectQuad(i, expected[i].x, expected[i].y, expected[i].mask);
        Box b = box(i);
        EXPECT_NEAR(b.right - b.left, expected[i].width, 0.05f) << "quad " << i;
        EXPECT_NEAR(b.top - b.bottom, expected[i].height, 0.05f) << "quad " << i;
    }
    for (const Batch& b : list.batches())
        if (b.firstQuad == 7) {
            EXPECT_GT(b.texture, 0) << "the rim's art";
        }
}

// A cut's band: members with a rim tint are drawn again in that shade inside it and outside every
// cut, right after themselves, so the bitten edge takes the colour of each thing bitten and a nearer
// member covers the edge of the one below it.
TEST_F(RimFixture, MembersWithARimTintShowTheirOwnBittenEdgeInsideTheBands) {
    Sprite& cake = sprite("Cake", {0, 0, 0}, 1);
    cake.maskGroup = "cake";
    cake.rimTint = {0.5f, 0.5f, 0.5f, 1};
    sprite("Topping", {0, 1, 0}, 3, &cake.object()); // no tint: no edge of its own
    Sprite& cream = sprite("Cream", {0, 2, 0}, 2, &cake.object());
    cream.rimTint = {1, 0.8f, 0.6f, 1};
    Sprite& bite = cut({1, 0, 0}, "cake", "Rim");
    bite.rimBand = "Rim", bite.rimSize = {2, 2, 0};
    build();
    struct Case {
        float x, y;
        Mask mask;
        Color color{1, 1, 1, 1};
    };
    const Color grey{0.5f, 0.5f, 0.5f, 1}, warm{1, 0.8f, 0.6f, 1};
    const Case expected[] = {
        {0, 0, {128, 0, 0}},       // the members' shapes, for the rim
        {0, 2, {128, 0, 0}},       //
        {0, 1, {128, 0, 0}},       //
        {1, 0, {1, 0, 0}},         // the cut's shape ...
        {1, 0, {64, 0, 0}},        // ... and its band, into a bit of its own
        {0, 0, {0, 1, 0}},         // the cake ...
        {0, 0, {0, 65, 64}, grey}, // ... and its edge: in the band, not cut
        {0, 2, {0, 1, 0}},         // the cream, over the cake's edge ...
        {0, 2, {0, 65, 64}, warm}, // ... and its own edge
        {0, 1, {0, 1, 0}},         // the topping, with none
        {1, 0, {0, 129, 128}},     // the rim over everything the group drew
    };
    ASSERT_EQ(list.quadCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        expectQuad(i, expected[i].x, expected[i].y, expected[i].mask);
        // An edge is its member's own colour (a placeholder's pastel here) times the tint.
        if (i > 0 && !(expected[i].color == Color{1, 1, 1, 1})) {
            const Vertex &own = list.vertices()[(i - 1) * 4], &edge = list.vertices()[i * 4];
            EXPECT_NEAR(edge.rgba[1], own.rgba[1] * expected[i].color.g, 1.01f) << "quad " << i;
            EXPECT_NEAR(edge.rgba[2], own.rgba[2] * expected[i].color.b, 1.01f) << "quad " << i;
        }
    }
}

TEST_F(RimFixture, ARimWithoutArtOrWithoutAStencilBitLeftShowsNothing) {
    sprite("Cake", {0, 0, 0}, 1).maskGroup = "cake";
    cut({0, 0, 0}, "cake", "Undrawn");
    build();
    EXPECT_EQ(list.quadCount(), 3u) << "shape of the member, of the cut, the member";
    EXPECT_EQ(engine.log().errorCount(), 0);

    // Four groups take all eight bits: their rims have none left, which is said once a group.
    engine.forEachObject([&](Object& o) { engine.destroy(&o); });
    engine.tick({});
    for (int g = 0; g < 4; ++g) {
        std::string group = "g" + std::to_string(g);
        sprite("Cake", {float(g), 0, 0}, 1).maskGroup = group;
        cut({float(g), 0, 0}, group, "Rim");
    }
    build();
    build();
    EXPECT_EQ(list.quadCount(), 8u) << "the four cuts' shapes and the four members, no rims";
    ASSERT_EQ(engine.log().errorCount(), 4);
    EXPECT_NE(engine.log().lines().back().find("no stencil bit left for the rims of mask group \"g3\""),
              std::string::npos);
}

TEST_F(DrawingFixture, ShapesWithoutMembersOrGroupsAndGroupsWithoutShapesMaskNothing) {
    sprite("Lonely", {0, 0, 0}, 1).maskGroup = "nobody-cuts-this";
    Sprite& cut = sprite("Cut", {1, 0, 0}, 2);
    cut.mask = MaskRole::Cut; // no group: drawn as it is
    build();
    ASSERT_EQ(list.quadCount(), 2u);
    EXPECT_FALSE(list.masked());
    for (const Batch& b : list.batches())
        EXPECT_EQ(b.mask, Mask{});
}

TEST(DrawListMasks, AChangeOfMaskStartsARunAndResetClearsIt) {
    DrawList list;
    list.reset(100, 100);
    list.rect(0, 0, 10, 10, {1, 1, 1, 1});
    list.setMask({1, 0, 0});
    list.rect(0, 0, 10, 10, {1, 1, 1, 1});
    list.rect(5, 5, 10, 10, {1, 1, 1, 1});
    list.setMask({0, 1, 0});
    list.rect(0, 0, 10, 10, {1, 1, 1, 1});
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[1].quadCount, 2u);
    EXPECT_EQ(list.batches()[2].mask, (Mask{0, 1, 0}));
    EXPECT_EQ(list.firstMaskedQuad(), 1u);
    list.reset(100, 100);
    list.rect(0, 0, 10, 10, {1, 1, 1, 1});
    EXPECT_FALSE(list.masked());
    EXPECT_EQ(list.batches()[0].mask, Mask{});
}

TEST(SpriteMaskField, TakesCutOrClipAndNamesAnythingElse) {
    struct NoReferences : ReferenceResolver {
        using ReferenceResolver::ReferenceResolver;
        ObjectRef resolve(const std::string&) const override { return {}; }
    };
    Engine engine;
    NoReferences refs(engine.registry());
    auto& s = engine.create("S")->add<Sprite>();
    const ComponentType* type = engine.registry().find("Sprite");
    type->fields.at("mask")(s, "cut", refs);
    EXPECT_EQ(s.mask, MaskRole::Cut);
    type->fields.at("mask")(s, "clip", refs);
    EXPECT_EQ(s.mask, MaskRole::Clip);
    try {
        type->fields.at("mask")(s, "hole", refs);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"hole\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.mask, MaskRole::Clip); // kept as it was
}
