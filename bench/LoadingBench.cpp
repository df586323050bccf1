// Scene loading at scale: a file of N root objects (each with a component, as scenes have) checked
// and built into an engine that already holds an object kept across loads. Loading is linear in
// the number of objects; 100,000 of them load in well under half a second.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace platform;

namespace {

std::string manyRoots(int n) {
    std::string text = R"({"camera": {"size": 5}, "objects": [)";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += R"({"name": "Object )" + std::to_string(i) + R"(", "position": [1, 2],
                   "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
    }
    return text + "]}";
}

void LoadManyRootObjects(benchmark::State& state) {
    int n = int(state.range(0));
    std::string text = manyRoots(n);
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
BENCHMARK(LoadManyRootObjects)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
