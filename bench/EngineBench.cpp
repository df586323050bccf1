// Engine benchmarks: a frame of a 10,000-object scene with name lookups and ray casts, and many
// running tweens.
#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct BigScene {
    // Declared before current, which refers to it, so it is built first and destroyed last.
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    // Kept so that the timed lookups build no strings.
    std::vector<std::string> names;
    explicit BigScene(int n, bool tweens) {
        tween::init({.capacity = size_t(n) + 16});
        Object& root = *engine.create("root");
        for (int i = 0; i < n; ++i) {
            names.push_back("obj" + std::to_string(i));
            Object& o = *engine.create(names.back(), &root);
            // Rows of 100, spaced 0.2 apart: i = 205 lands at x = 1.0, y = 0.4.
            o.transform().setPosition({float(i % 100) * 0.2f, float(i / 100) * 0.2f, 0});
            // The first object of each row, so 10,000 objects give 100 colliders, all at x = 0.
            if (i % 100 == 0) o.add<Collider>().setSize({0.15f, 0.15f, 0.15f});
            // Endless loops keep the tweens running however many frames are timed.
            if (tweens) tween::move(o, o.transform().position() + Vec3{1, 1, 0}, 1.0, {.loops = -1});
        }
        // Runs the first frame untimed, so that the colliders have joined the physics world before
        // measuring starts.
        engine.tick({});
    }
};

void FrameWithLookupsAndRays(benchmark::State& state) {
    BigScene s(10000, false);
    int frame = 0;
    for (auto _ : state) {
        s.engine.tick({});
        // The stride of 7919 scatters the lookups: the first frame starts with names 0, 7919 and
        // 5838.
        for (int j = 0; j < 100; ++j)
            benchmark::DoNotOptimize(s.engine.find(s.names[size_t((frame * 100 + j) * 7919 % 10000)]).get());
        for (int k = 0; k < 10; ++k) {
            Ray r{{float(k) * 2.0f, float(k), -10}, {0, 0, 1}};
            benchmark::DoNotOptimize(s.engine.physics().raycast(r, 100));
        }
        ++frame;
    }
}
BENCHMARK(FrameWithLookupsAndRays)->Unit(benchmark::kMicrosecond);

void TenThousandTweens(benchmark::State& state) {
    BigScene s(10000, true);
    for (auto _ : state)
        s.engine.tick({});
}
BENCHMARK(TenThousandTweens)->Unit(benchmark::kMicrosecond);

void NameLookup(benchmark::State& state) {
    BigScene s(10000, false);
    // Walks the names in creation order, with no frame run between lookups.
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.engine.find(s.names[size_t(i++ % 10000)]).get());
}
BENCHMARK(NameLookup);

} // namespace
