// Drawing the heaviest scene, frosting with 10,000 cream stamps, at 1280 x 720 on the offscreen GL
// context: the draw list alone, and whole frames of piping (engine step, draw list, GL draw, waiting
// for the picture) with placeholder and with textured stamps; and the worst case, where every
// stamp must be drawn again each frame.
#include "backend/sdl/GlWindow.h"
#include "platform/core/Engine.h"
#include "platform/media/Sprite.h"
#include "platform/render/SceneDrawing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace platform;
using namespace platform::render;

namespace {

struct Frosting {
    Engine engine;
    TextureStore textures;
    SceneDrawing drawing{textures};
    DrawList list;

    explicit Frosting(bool textured) {
        engine.camera().setScreen(1280, 720);
        if (textured) {
            auto dir = std::filesystem::temp_directory_path() / "cupcake-render-bench";
            std::filesystem::create_directories(dir);
            std::vector<uint8_t> rgba(64 * 64 * 4);
            for (size_t i = 0; i < rgba.size(); i += 4)
                rgba[i] = 250, rgba[i + 1] = 200, rgba[i + 2] = 220, rgba[i + 3] = (i / 4) % 64 < 8 ? 0 : 255;
            std::string error;
            writePng((dir / "cream.png").string(), 64, 64, rgba, error);
            engine.system<SpriteCollection>().readIndex(
                R"({"frames": {"Dollop-1": {"texture": "cream.png", "rect": [0, 0, 64, 64]},
                               "Frosting-Background": {"texture": "cream.png", "rect": [0, 0, 64, 64]},
                               "Cupcake-1": {"texture": "cream.png", "rect": [0, 0, 64, 64]}}})",
                "frames.json", dir.string());
        }
        add("Frosting-Background", {0, 0, 2}, {21.4f, 10.4f}, -10, nullptr);
        Object& cake = add("Cupcake-1", {0, -0.7f, 0}, {4, 3.6f}, 3, nullptr);
        // Stamps along the piping rows, as a long piping session leaves them.
        for (int i = 0; i < 10000; ++i) {
            float x = -1.75f + 3.5f * float(i % 100) / 99, y = -1.62f + 1.8f * float(i / 100) / 99;
            add("Dollop-1", {x, y + 0.7f, 0}, {0.75f, 0.75f}, 4, &cake);
        }
        drawing.labelPlaceholders = true;
    }

    Object& add(const std::string& frame, Vec3 at, Vec3 size, int order, Object* parent) {
        Object& o = *engine.create(frame, parent);
        o.transform().setLocalPosition(at);
        Sprite& s = o.add<Sprite>();
        s.declare(frame);
        s.show(frame);
        s.size = size;
        s.order = order;
        return o;
    }
};

std::unique_ptr<backend::GlWindow> openWindow(benchmark::State& state) {
    try {
        return std::make_unique<backend::GlWindow>(
            backend::WindowOptions{.width = 1280, .height = 720, .hidden = true, .offscreen = true});
    } catch (const backend::WindowError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void DrawListOfTenThousandStamps(benchmark::State& state) {
    Frosting scene(false);
    scene.engine.tick({});
    for (auto _ : state) {
        scene.drawing.build(scene.engine, scene.list);
        benchmark::DoNotOptimize(scene.list.quadCount());
    }
    state.counters["quads"] = double(scene.list.quadCount());
}
BENCHMARK(DrawListOfTenThousandStamps)->Unit(benchmark::kMillisecond);

// A frame of piping: the bag moves and leaves one more stamp. cold: the whole stamp layer changes
// every frame (the cupcake nudged), so nothing drawn before can be kept.
void pipingFrames(benchmark::State& state, bool textured, bool cold) {
    auto window = openWindow(state);
    if (!window) return;
    Frosting scene(textured);
    Object& cake = *scene.engine.find("Cupcake-1");
    Object& bag = scene.add("Pipe", {0, 0, -6}, {1.5f, 2.6f}, 10, nullptr);
    int frame = 0;
    for (auto _ : state) {
        float x = -1.75f + 3.5f * float(frame % 120) / 119;
        bag.transform().setLocalPosition({x, 0.6f, -6});
        scene.add("Dollop-1", {x, 0.3f, 0}, {0.75f, 0.75f}, 4, &cake);
        if (cold) cake.transform().setLocalPosition({0.001f * float(frame % 2), -0.7f, 0});
        ++frame;
        scene.engine.tick({});
        scene.drawing.build(scene.engine, scene.list);
        window->draw(scene.list, scene.textures, nullptr);
        benchmark::DoNotOptimize(window->readPixels(1, 1)); // waits for the picture
    }
    state.SetLabel(std::string(textured ? "textured" : "placeholder") + (cold ? ", all redrawn" : ""));
    state.counters["quads"] = double(scene.list.quadCount());
}

void PipingOverTenThousandStamps(benchmark::State& state) {
    pipingFrames(state, state.range(0) != 0, false);
}
BENCHMARK(PipingOverTenThousandStamps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void TenThousandStampsAllRedrawn(benchmark::State& state) {
    pipingFrames(state, state.range(0) != 0, true);
}
BENCHMARK(TenThousandStampsAllRedrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
