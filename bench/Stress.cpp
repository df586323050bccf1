// Engine stress run that other engines can reproduce: N objects with looping move tweens, 100 of
// them with box colliders, and per frame 100 name lookups and 10 ray casts. Prints one RESULT line.
// Usage: bench-stress N [--check HIT_SUM]   (exit 1 when the hit sum or a lookup is wrong)
#include "platform/Engine.h"
#include "platform/Tween.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

long peakKilobytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-stress N [--check HIT_SUM]\n");
        return 2;
    }
    char* end = nullptr;
    long n = std::strtol(argv[1], &end, 10);
    if (*end || n < 100) {
        std::fprintf(stderr, "bench-stress: N must be a whole number of at least 100, got \"%s\"\n", argv[1]);
        return 2;
    }
    long long expect = -1;
    if (argc == 4 && std::strcmp(argv[2], "--check") == 0) expect = std::atoll(argv[3]);

    Engine engine;
    tween::init({.capacity = size_t(n) + 16});
    Object& root = *engine.create("root");
    std::vector<Object*> objects(static_cast<size_t>(n));
    std::vector<std::string> names(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        names[size_t(i)] = "obj" + std::to_string(i);
        Object& o = *engine.create(names[size_t(i)], &root);
        Vec3 p{20.0f * float(i % 100), 20.0f * float(i / 100), 0};
        o.transform().setPosition(p);
        tween::move(o, p + Vec3{10, 10, 0}, 1.0,
                    {.ease = Ease::OutQuad, .loops = -1, .loop = tween::Loop::Restart});
        objects[size_t(i)] = &o;
    }
    long s = n / 100;
    std::vector<Object*> colliders(100);
    for (long k = 0; k < 100; ++k) {
        Object& o = *objects[size_t(k * s + (37 * k) % s)];
        o.add<Collider>().size = {16, 16, 16};
        colliders[size_t(k)] = &o;
    }
    engine.tick({}); // activations: colliders join the physics world

    const int frames = 600;
    Clock::duration frameTime{}, lookupTime{}, rayTime{};
    long long hits = 0, hitSum = 0, badLookups = 0;
    for (int frame = 0; frame < frames; ++frame) {
        auto t0 = Clock::now();
        engine.tick({});
        auto t1 = Clock::now();
        for (int j = 0; j < 100; ++j) {
            long idx = (long long)((long long)frame * 100 + j) * 7919 % n;
            if (engine.find(names[size_t(idx)]).get() != objects[size_t(idx)]) ++badLookups;
        }
        auto t2 = Clock::now();
        for (int k = 0; k < 10; ++k) {
            Vec3 c = colliders[size_t((frame * 10 + k) % 100)]->transform().position();
            Vec3 from = c - Vec3{410, 290, 0}, to = c + Vec3{410, 290, 0};
            Vec3 d = to - from;
            float len = length(d);
            auto hit = engine.physics().raycast({from, d * (1.0f / len)}, len);
            if (hit) {
                ++hits;
                for (long i = 0; i < 100; ++i)
                    if (colliders[size_t(i)] == hit->object) hitSum += i;
            }
        }
        auto t3 = Clock::now();
        frameTime += t1 - t0, lookupTime += t2 - t1, rayTime += t3 - t2;
    }
    // The frame time includes the tweens, which are the frame's main work here.
    std::printf(
        "RESULT engine=cupcake n=%ld frames=%d frame_us=%.2f tween_us=%.2f lookup_us=%.2f ray_us=%.2f "
        "hits=%lld hit_sum=%lld peak_kb=%ld\n",
        n, frames, micros(frameTime) / frames, micros(frameTime) / frames, micros(lookupTime) / frames,
        micros(rayTime) / frames, hits, hitSum, peakKilobytes());
    if (badLookups) {
        std::fprintf(stderr, "bench-stress: %lld lookups found the wrong object\n", badLookups);
        return 1;
    }
    if (expect >= 0 && hitSum != expect) {
        std::fprintf(stderr, "bench-stress: hit_sum %lld, expected %lld\n", hitSum, expect);
        return 1;
    }
    return 0;
}
