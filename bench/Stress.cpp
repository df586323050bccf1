// Engine stress run that other engines can reproduce: N objects with looping move tweens, 100 of
// them with box colliders, and per frame 100 name lookups and 10 ray casts. Prints one RESULT line.
// Usage: bench-stress N [--check HIT_SUM]   (exit 1 when the hit sum, a lookup or a tweened position
// is wrong)
//
// whole_us is what a game pays each frame: the engine's frame, the lookups and the rays.
// ease_err checks the tweens themselves: after the run, every object's position against the
// out-quad curve, in world units beyond the rounding of a float position.
//
// tween_us is the tweens' share of frame_us: the same world is built and run a second time without
// its tweens (same objects, colliders, lookups and rays), and the difference of the two frame
// times is the tween facility's cost. Each world gets a fresh engine, so neither warms the other.
#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFrames = 600;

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

struct Figures {
    Clock::duration frame{}, lookup{}, ray{};
    long long hits = 0, hitSum = 0, badLookups = 0;
    double easeErr = 0;
};

// Where each object should stand after the tween step of frame `frame`: its start plus (10, 10) of
// the out-quad curve at this point of the current 1 s play, worked in double.
double easeError(const std::vector<Object*>& objects, uint64_t frame) {
    double x = double(frame) / 60.0;
    double play = std::floor(x + 1e-9);
    double u = std::max(0.0, x - play);
    double f = 1 - (1 - u) * (1 - u);
    double worst = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        Vec3 start{20.0f * float(i % 100), 20.0f * float(i / 100), 0};
        Vec3 p = objects[i]->transform().position();
        for (int k = 0; k < 2; ++k) {
            double expected = double(start[k]) + 10.0 * f;
            // A float position cannot come closer than half a unit in the last place.
            double rounding = 0.5 * double(std::nextafter(float(expected), INFINITY) - float(expected));
            worst = std::max(worst, std::fabs(double(p[k]) - expected) - rounding);
        }
        worst = std::max(worst, std::fabs(double(p.z)));
    }
    return std::max(0.0, worst);
}

// Builds the stress world in a fresh engine and runs its 600 frames.
Figures run(long n, bool tweens) {
    Engine engine;
    Engine::Scope current{engine}; // the world is built and used between frames
    tween::init({.capacity = size_t(n) + 16});
    Object& root = *engine.create("root");
    std::vector<Object*> objects(static_cast<size_t>(n));
    std::vector<std::string> names(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        names[size_t(i)] = "obj" + std::to_string(i);
        Object& o = *engine.create(names[size_t(i)], &root);
        Vec3 p{20.0f * float(i % 100), 20.0f * float(i / 100), 0};
        o.transform().setPosition(p);
        if (tweens)
            tween::move(o, p + Vec3{10, 10, 0}, 1.0,
                        {.ease = Ease::OutQuad, .loops = -1, .loop = tween::Loop::Restart});
        objects[size_t(i)] = &o;
    }
    long s = n / 100;
    std::vector<Object*> colliders(100);
    for (long k = 0; k < 100; ++k) {
        Object& o = *objects[size_t(k * s + (37 * k) % s)];
        o.add<Collider>().setSize({16, 16, 16});
        colliders[size_t(k)] = &o;
    }
    engine.tick({}); // activations: colliders join the physics world

    Figures f;
    for (int frame = 0; frame < kFrames; ++frame) {
        auto t0 = Clock::now();
        engine.tick({});
        auto t1 = Clock::now();
        for (int j = 0; j < 100; ++j) {
            long idx = (long long)((long long)frame * 100 + j) * 7919 % n;
            if (engine.find(names[size_t(idx)]).get() != objects[size_t(idx)]) ++f.badLookups;
        }
        auto t2 = Clock::now();
        Object* hit[10];
        for (int k = 0; k < 10; ++k) {
            Vec3 c = colliders[size_t((frame * 10 + k) % 100)]->transform().position();
            Vec3 from = c - Vec3{410, 290, 0}, to = c + Vec3{410, 290, 0};
            Vec3 d = to - from;
            float len = length(d);
            auto h = engine.physics().raycast({from, d * (1.0f / len)}, len);
            hit[k] = h ? h->object : nullptr;
        }
        auto t3 = Clock::now();
        // Which collider each ray hit, outside the timed part.
        for (Object* o : hit) {
            if (!o) continue;
            ++f.hits;
            for (long i = 0; i < 100; ++i)
                if (colliders[size_t(i)] == o) f.hitSum += i;
        }
        f.frame += t1 - t0, f.lookup += t2 - t1, f.ray += t3 - t2;
    }
    if (tweens) {
        // The last timed frame ends a play exactly; a few more land inside one.
        f.easeErr = easeError(objects, engine.frame() - 1);
        for (int k = 0; k < 37; ++k)
            engine.tick({});
        f.easeErr = std::max(f.easeErr, easeError(objects, engine.frame() - 1));
    }
    return f;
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

    Figures f = run(n, true);
    Figures still = run(n, false);
    double frameUs = micros(f.frame) / kFrames;
    double tweenUs = std::max(0.0, frameUs - micros(still.frame) / kFrames);
    double lookupUs = micros(f.lookup) / kFrames, rayUs = micros(f.ray) / kFrames;
    std::printf(
        "RESULT engine=cupcake n=%ld frames=%d frame_us=%.2f tween_us=%.2f lookup_us=%.2f ray_us=%.2f "
        "whole_us=%.2f hits=%lld hit_sum=%lld ease_err=%.2e peak_kb=%ld\n",
        n, kFrames, frameUs, tweenUs, lookupUs, rayUs, frameUs + lookupUs + rayUs, f.hits, f.hitSum,
        f.easeErr, peakKilobytes());
    if (f.badLookups || still.badLookups) {
        std::fprintf(stderr, "bench-stress: %lld lookups found the wrong object\n",
                     f.badLookups + still.badLookups);
        return 1;
    }
    if (!(f.easeErr <= 1e-3)) {
        std::fprintf(stderr,
                     "bench-stress: a tweened position is %.3g off the out-quad curve (at most 1e-3)\n",
                     f.easeErr);
        return 1;
    }
    if (expect >= 0 && f.hitSum != expect) {
        std::fprintf(stderr, "bench-stress: hit_sum %lld, expected %lld\n", f.hitSum, expect);
        return 1;
    }
    return 0;
}
