// Known frames drawn by the real GL renderer offscreen and compared with small golden pictures
// within a tolerance (software and hardware rasterisers differ a little at edges); and the window
// loop itself on the offscreen video driver: frames, screenshots, quitting. Skipped when this
// machine has no offscreen GL at all. CUPCAKE_UPDATE_GOLDEN=1 rewrites the pictures.
#include "SpriteObject.h"
#include "backend/sdl/GlWindow.h"
#include "backend/sdl/WindowRunner.h"
#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sprite.h"
#include "platform/render/SceneDrawing.h"
#include "platform/services/Ads.h"
#include "platform/services/SimulatedAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Overlays.h"

#include <SDL2/SDL_video.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace platform;
using namespace platform::render;

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = CUPCAKE_GOLDEN_DIR;

fs::path scratch() {
    fs::path dir = fs::temp_directory_path() / "cupcake-render-golden";
    fs::create_directories(dir);
    return dir;
}

struct GoldenFixture : ::testing::Test {
    static inline std::unique_ptr<backend::GlWindow> window;
    static inline std::string unavailable;

    static void SetUpTestSuite() {
        try {
            window = std::make_unique<backend::GlWindow>(
                backend::WindowOptions{.width = 256, .height = 144, .hidden = true, .offscreen = true});
        } catch (const backend::WindowError& e) {
            unavailable = e.what();
        }
    }
    static void TearDownTestSuite() { window.reset(); }

    Engine engine;

    Engine::Scope current{engine}; // the world is built and used between frames
    // One store for the one window, as in a run: its renderer keeps textures by the store's ids.
    static inline TextureStore textures;
    SceneDrawing drawing{textures};
    DrawList list;

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no offscreen GL here: " << unavailable;
    }

    Sprite& sprite(const std::string& frame, Vec3 position, Vec3 size, Object* parent = nullptr) {
        Sprite& s = rendertest::addSprite(engine, frame, position, parent);
        s.size = size;
        return s;
    }

    // Draws the list and compares it with golden/<name>.png: at most 1% of pixels may differ by more
    // than 32 in a channel.
    void expectMatches(const std::string& name, int width, int height) {
        ASSERT_LE(width, 256);
        ASSERT_LE(height, 144);
        std::string error;
        window->draw(list, textures, [&](const std::string& e) { error = e; });
        EXPECT_EQ(error, "");
        std::vector<uint8_t> pixels = window->readPixels(256, 144);
        // The framebuffer is 256 x 144; smaller frames fill its bottom-left corner.
        std::vector<uint8_t> picture(size_t(width) * size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            std::copy_n(&pixels[(size_t(144 - height + y) * 256) * 4], size_t(width) * 4,
                        &picture[size_t(y) * size_t(width) * 4]);
        fs::path golden = kGolden / (name + ".png");
        if (std::getenv("CUPCAKE_UPDATE_GOLDEN")) {
            ASSERT_TRUE(writePng(golden.string(), width, height, picture, error)) << error;
            return;
        }
        fs::path actual = scratch() / (name + ".png");
        ASSERT_TRUE(writePng(actual.string(), width, height, picture, error)) << error;
        Image expected;
        ASSERT_TRUE(decodeImage(golden.string(), expected, error)) << error;
        ASSERT_EQ(expected.width, width);
        ASSERT_EQ(expected.height, height);
        size_t off = 0;
        int worst = 0;
        for (size_t i = 0; i < picture.size(); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(picture[i + c]) - int(expected.rgba[i + c])));
            worst = std::max(worst, d);
            if (d > 32) ++off;
        }
        EXPECT_LE(off, picture.size() / 4 / 100)
            << name << ": " << off << " pixels differ (worst by " << worst << "); see " << actual;
    }
};

TEST_F(GoldenFixture, SpritesTurnedTintedTexturedAndParticles) {
    engine.camera().setScreen(256, 144);
    drawing.labelPlaceholders = false;
    sprite("Backdrop", {0, 0, 5}, {17, 9, 0}).order = -5;
    sprite("Plain", {-5.5f, 2, 0}, {2, 2, 0});
    sprite("Squashed", {-2.5f, 2, 0}, {2, 2, 0}).object().transform().setLocalEuler({0, 60, 0});
    Sprite& tilted = sprite("Tilted", {0.5f, 2, 0}, {2, 1, 0});
    tilted.object().transform().setLocalEuler({0, 0, 30});
    tilted.color = {1, 0.6f, 0.6f, 1};
    sprite("Ghost", {3.5f, 2, -1}, {2, 2, 0}).color.a = 0.5f;
    sprite("Under", {3, 1.5f, 0}, {2, 1, 0}).order = -1;

    // A small texture: red left half, blue right half, a clear band on top.
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[size_t(y * 16 + x) * 4];
            p[0] = x < 8 ? 230 : 40, p[1] = 60, p[2] = x < 8 ? 40 : 230, p[3] = y < 4 ? 0 : 255;
        }
    std::string error;
    ASSERT_TRUE(writePng((scratch() / "two.png").string(), 16, 16, rgba, error));
    engine.system<SpriteCollection>().readIndex(R"({"pixelsPerUnit": 8, "frames": {
        "Two": {"texture": "two.png", "rect": [0, 0, 16, 16]}}})",
                                                "frames.json", scratch().string());
    Object& art = *engine.create("Art");
    art.transform().setLocalPosition({-4, -2, 0});
    art.add<Sprite>().show("Two");
    Object& mirrored = *engine.create("Mirrored");
    mirrored.transform().setLocalPosition({-1, -2, 0});
    mirrored.transform().setLocalEuler({0, 180, 0});
    mirrored.add<Sprite>().show("Two");

    for (float x : {2.0f, 3.5f, 5.0f}) {
        Object& emitter = *engine.create("Sparkle");
        emitter.transform().setLocalPosition({x, -2.5f, 0});
        ParticleEffect& fx = emitter.add<ParticleEffect>();
        fx.count = 1, fx.speed = 0, fx.size = 1, fx.lifetime = 10;
        fx.startColor = fx.endColor = {1, 0.85f, 0.3f, 1};
        fx.order = 3;
    }
    engine.tick({});
    engine.forEachObject([](Object& o) {
        if (auto* fx = o.tryGet<ParticleEffect>()) fx->play();
    });
    drawing.build(engine, list);
    expectMatches("sprites", 256, 144);
}

TEST_F(GoldenFixture, WideScreensSeeMoreNarrowOnesFitTheSafeWidthOverlayAnchored) {
    sprite("Cake", {0, 0, 0}, {4, 4, 0});
    sprite("FarRight", {7, 0, 0}, {2, 2, 0});
    Object& canvasObject = *engine.create("Canvas");
    canvasObject.add<Canvas>();
    sprite("Play", {0, -400, 0}, {300, 150, 0}, &canvasObject);
    sprite("Home", {-800, 420, 0}, {150, 150, 0}, &canvasObject);
    for (auto [name, width] : {std::pair{"wide", 256}, std::pair{"narrow", 108}}) {
        engine.camera().setScreen(width, 144);
        drawing.build(engine, list);
        expectMatches(std::string("canvas-") + name, width, 144);
    }
}

TEST_F(GoldenFixture, TestInterstitialWithItsCloseButton) {
    engine.camera().setScreen(256, 144);
    SimulatedAdverts& sim = ads().useSimulated(AdsMode::Ready);
    PlatformOverlays overlays(engine, true);
    sim.loadInterstitial();
    Input idle;
    for (int i = 0; i < 40; ++i)
        engine.tick(overlays.update(idle, 256, 144));
    sim.showInterstitial();
    for (int i = 0; i < int(PlatformOverlays::kCloseButtonSeconds * 60) + 2; ++i)
        engine.tick(overlays.update(idle, 256, 144));
    drawing.build(engine, list);
    overlays.draw(list);
    expectMatches("interstitial", 256, 144);
}

TEST_F(GoldenFixture, ParentalGateWithOneDigitTyped) {
    engine.camera().setScreen(256, 144);
    sprite("Game", {0, 0, 0}, {6, 4, 0});
    PlatformOverlays overlays(engine, true);
    engine.app().openLink("https://example.com/privacy");
    Input in;
    engine.tick(overlays.update(in, 256, 144));
    ScreenRect b = overlays.digitButton(7);
    for (bool held : {true, false}) {
        in = in.next(held, false);
        in.x = b.centreX(), in.y = b.centreY();
        engine.tick(overlays.update(in, 256, 144));
    }
    ASSERT_TRUE(overlays.gateOpen());
    ASSERT_EQ(engine.app().gate().typed(), "7");
    drawing.build(engine, list);
    overlays.draw(list);
    expectMatches("gate", 256, 144);
}

TEST_F(GoldenFixture, KeptPictureOfUnchangedQuadsDrawsWhatAFullDrawDraws) {
    engine.camera().setScreen(256, 144);
    drawing.labelPlaceholders = false;
    Object& stamps = *engine.create("Stamps");
    for (int i = 0; i < 300; ++i)
        sprite("Dollop-" + std::to_string(i % 3), {-6 + 0.04f * float(i), -2 + 0.013f * float(i), 0},
               {1, 1, 0}, &stamps)
            .order = 1;
    Sprite& bag = sprite("Bag", {0, 0, -1}, {1, 2, 0});
    bag.order = 5;
    // The same lists drawn in full by a second renderer in the same context.
    GlRenderer full;
    std::string error;
    ASSERT_TRUE(
        full.init([](const char* name) { return SDL_GL_GetProcAddress(name); }, window->desktopGl(), error))
        << error;
    full.setCaching(false);
    // Frames of piping: the bag moves, stamps are added behind it; later the stamps move as a whole.
    for (int frame = 0; frame < 80; ++frame) {
        bag.object().transform().setLocalPosition({-4 + 0.1f * float(frame), 1, -1});
        sprite("Dollop-new", {-4 + 0.1f * float(frame), 0, 0}, {1, 1, 0}, &stamps).order = 1;
        if (frame == 60) stamps.transform().setLocalPosition({0.5f, 0, 0});
        drawing.build(engine, list);
        window->draw(list, textures, nullptr);
        std::vector<uint8_t> kept = window->readPixels(256, 144);
        full.draw(list, textures, nullptr);
        std::vector<uint8_t> drawn = full.readPixels(256, 144);
        // Rasterisers may round a kept picture's pixels differently by one step, no more.
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            if (std::abs(int(kept[i]) - int(drawn[i])) > 2 && differ++ == 0) first = i;
        ASSERT_EQ(differ, 0u) << "frame " << frame << ", first at pixel " << first / 4;
    }
}

TEST_F(GoldenFixture, CutsTakeTheirShapeOutOfAGroupAndClipsKeepAGroupInside) {
    engine.camera().setScreen(128, 72);
    drawing.labelPlaceholders = false;
    sprite("Wall", {0, 0, 5}, {20, 10, 0}).order = -5;
    // Left: a cake with a topping, bitten twice (the bites drawn below it still cut it).
    Sprite& cake = sprite("Cake", {-4.5f, 0, 0}, {5, 5, 0});
    cake.maskGroup = "cake";
    sprite("Topping", {0, 2, 0}, {2, 2, 0}, &cake.object()).order = 1;
    for (Vec3 at : {Vec3{-2.5f, 2, 0}, Vec3{-6.5f, -1.5f, 0}}) {
        Sprite& bite = sprite("Bite", at, {2.5f, 2.5f, 0});
        bite.mask = MaskRole::Cut, bite.maskGroup = "cake", bite.order = -1;
    }
    // Right: a row of stamps that runs past the cupcake, clipped to it.
    Sprite& cup = sprite("Cup", {4, 0, 0}, {4, 4, 0});
    cup.mask = MaskRole::Clip, cup.maskGroup = "stamps";
    for (int i = 0; i < 90; ++i)
        sprite("Stamp", {0.5f + float(i % 9) * 0.9f, 1 - float(i / 9) * 0.05f, -1}, {1.2f, 1.2f, 0})
            .maskGroup = "stamps";
    // Later frames start from the kept picture, which holds the masks' shapes and what they masked;
    // the last adds a stamp on the cup's edge after the kept part, to be clipped all the same.
    for (int frame = 0; frame < 3; ++frame) {
        drawing.build(engine, list);
        window->draw(list, textures, nullptr);
    }
    Sprite& piped = sprite("Piped", {5.5f, -0.5f, -2}, {3, 3, 0});
    piped.maskGroup = "stamps", piped.order = 2;
    drawing.build(engine, list);
    expectMatches("masks", 128, 72);
}

TEST_F(GoldenFixture, RimsOfCutsShowOnlyOverTheirGroupAndOutsideEveryCut) {
    engine.camera().setScreen(128, 72);
    drawing.labelPlaceholders = false;
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 240, rgba[i + 1] = 150, rgba[i + 2] = 30, rgba[i + 3] = 255;
    std::string error;
    ASSERT_TRUE(writePng((scratch() / "rim.png").string(), 8, 8, rgba, error));
    engine.system<SpriteCollection>().readIndex(R"({"pixelsPerUnit": 8, "frames": {
        "Rim": {"texture": "rim.png", "rect": [0, 0, 8, 8]}}})",
                                                "frames.json", scratch().string());
    sprite("Wall", {0, 0, 5}, {20, 10, 0}).order = -5;
    Sprite& cake = sprite("Cake", {-2, 0, 0}, {6, 6, 0});
    cake.maskGroup = "cake";
    sprite("Topping", {2, 3, 0}, {3, 2, 0}, &cake.object()).order = 1;
    // A bite on the cake's right edge, its rim half over the wall; another bite takes a piece of
    // that rim away; a third one lies wholly on the wall.
    struct Bite {
        Vec3 at;
        bool rim;
    };
    for (Bite b : {Bite{{1, -1, 0}, true}, Bite{{-0.6f, -2.6f, 0}, false}, Bite{{6, 1, 0}, true}}) {
        Sprite& bite = sprite("Bite", b.at, {2.4f, 2.4f, 0});
        bite.mask = MaskRole::Cut, bite.maskGroup = "cake", bite.order = 4;
        if (b.rim) bite.rim = "Rim", bite.rimSize = {3.6f, 3.6f, 0};
    }
    drawing.build(engine, list);
    expectMatches("rims", 128, 72);
}

TEST_F(GoldenFixture, BittenEdgesTakeTheShadeOfEachMemberTheyFallOn) {
    engine.camera().setScreen(128, 72);
    drawing.labelPlaceholders = false;
    std::string error;
    ASSERT_TRUE(
        writePng((scratch() / "band.png").string(), 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), error));
    engine.system<SpriteCollection>().readIndex(R"({"pixelsPerUnit": 8, "frames": {
        "Band": {"texture": "band.png", "rect": [0, 0, 8, 8]}}})",
                                                "frames.json", scratch().string());
    sprite("Wall", {0, 0, 5}, {20, 10, 0}).order = -5;
    Sprite& cake = sprite("Cake", {-1, -1, 0}, {7, 5, 0});
    cake.maskGroup = "cake", cake.rimTint = {0.6f, 0.45f, 0.3f, 1};
    Sprite& cream = sprite("Cream", {0, 3, 0}, {5, 2, 0}, &cake.object());
    cream.order = 1, cream.rimTint = {0.3f, 0.5f, 0.9f, 1};
    sprite("Cherry", {2, 1, 0}, {1.5f, 1.5f, 0}, &cake.object()).order = 2; // no edge of its own
    // One bite across the cream, the cake and the cherry, half on the wall; one on the wall only.
    for (Vec3 at : {Vec3{1.5f, 1.5f, 0}, Vec3{6, -2, 0}}) {
        Sprite& bite = sprite("Bite", at, {2.4f, 2.4f, 0});
        bite.mask = MaskRole::Cut, bite.maskGroup = "cake", bite.order = 4;
        bite.rimBand = "Band", bite.rimSize = {3.4f, 3.4f, 0};
    }
    drawing.build(engine, list);
    expectMatches("bitten-edges", 128, 72);
}

// Frames of scripted input for the window loop.
struct Frames : InputSource {
    int left;
    std::function<void(Engine&, int)> each;
    bool nextFrame(Engine& engine, Input& input) override {
        if (left <= 0) return false;
        each(engine, left--);
        input = input.next(false, false);
        return true;
    }
};

TEST_F(GoldenFixture, WindowLoopRunsFramesTakesScreenshotsAndStopsOnQuit) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window.reset(); // one window at a time
    sprite("Cake", {0, 0, 0}, {4, 4, 0});
    fs::path during = scratch() / "during.png", atExit = scratch() / "exit.png";
    fs::remove(during);
    fs::remove(atExit);
    ScreenshotHook shots;
    Frames source;
    source.left = 30;
    source.each = [&](Engine& e, int left) {
        if (left == 20) shots(e, during.string());
        if (left == 10) e.app().quit();
    };
    uint64_t frames = 0;
    try {
        frames = backend::runWindow(engine, {.input = &source, .shotAtExit = atExit.string()}, shots);
    } catch (const backend::WindowError& e) {
        SetUpTestSuite();
        GTEST_SKIP() << e.what();
    }
    SetUpTestSuite();
    EXPECT_EQ(frames, 21u);
    EXPECT_FALSE(shots) << "no screenshots once the window is gone";
    for (const fs::path& p : {during, atExit}) {
        Image image;
        std::string error;
        ASSERT_TRUE(decodeImage(p.string(), image, error)) << error;
        EXPECT_EQ(image.width, 1280);
        EXPECT_EQ(image.height, 720);
        const uint8_t* centre = &image.rgba[(size_t(250) * 1280 + 640) * 4];
        Color expected = placeholderColor("Cake");
        EXPECT_NEAR(centre[0], expected.r * 255, 3) << "the cake is in the middle";
    }
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
