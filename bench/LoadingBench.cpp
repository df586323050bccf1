// Scene loading at scale: a file of N root objects (bare, or each with a collider) checked and built
// into an engine that already holds an object kept across loads. Loading is linear in the number of
// objects: 100,000 bare root objects load in under half a second.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace platform;

namespace {

std::string manyRoots(int n, bool components) {
    std::string text = R"({"camera": {"size": 5}, "objects": [)";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += R"({"name": "Object )" + std::to_string(i) + R"(", "position": [1, 2])";
        text += components ? R"(, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})" : "}";
    }
    return text + "]}";
}

void LoadManyRootObjects(benchmark::State& state) {
    int n = int(state.range(0));
    std::string text = manyRoots(n, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->keepAcrossLoads(*engine->create("Music"));
        state.ResumeTiming();
        SceneFiles files(*engine, engine->registry(), "");
        auto prepared = files.prepareText(text, "many.json");
        files.build(*engine, 0, *prepared);
        benchmark::DoNotOptimize(engine->objectCount());
        state.PauseTiming(); // the engine's teardown is not loading
        prepared.reset();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Arguments: objects, and whether each carries a collider.
BENCHMARK(LoadManyRootObjects)
    ->Args({20000, 0})
    ->Args({100000, 0})
    ->Args({200000, 0})
    ->Args({20000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
