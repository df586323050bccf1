// Game benchmarks on the real scene files: one frame of each scene's heaviest moment (stirring in
// the kitchen, pouring over the moulds, frosting with 10,000 stamps, eating with 300 bites), an
// idle frame of every scene, the load of every scene file, and the whole autoplay run.
// Frame benchmarks time engine frames alone (manual time, in the thread's processor time so that a
// busy machine does not count): the setup of a moment is not. Each reports its slowest frame as
// max_us.
#include "autoplay/Autoplay.h"
#include "backend/headless/HeadlessRunner.h"
#include "core/GameManager.h"
#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "platform/driver/Script.h"
#include "platform/services/Ads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game as the program starts it, headless, with adverts that load at once.
class Game {
  public:
    Game() {
        game::registerGameComponents(engine.registry());
        game::GameManager::discardForTests();
        std::string settings = std::string(CUPCAKE_ASSETS_DIR) + "/settings.json";
        if (std::filesystem::exists(settings)) engine.app().loadSettings(settings);
        engine.system<AdvertServices>().useSimulated(AdsMode::Ready);
        engine.setSceneSource(std::make_unique<SceneFiles>(engine, engine.registry(), CUPCAKE_ASSETS_DIR));
    }

    void load(int scene) { engine.loadSceneNow(scene); }
    // Plays script lines to their end; the pointer is left as the script left it.
    void play(const std::string& script) {
        ScriptPlayer player(Script::parse(script, "bench script", engine.registry()));
        backend::runHeadless(engine, {&player, std::nullopt});
        input_ = engine.input();
    }
    // One frame with the pointer held (or not) at a world point; returns its seconds.
    double frame(bool held, Vec3 world) {
        Vec3 s = engine.camera().worldToScreen(world);
        input_ = input_.next(held, false);
        input_.x = s.x, input_.y = s.y;
        double t0 = threadSeconds();
        engine.tick(input_);
        return threadSeconds() - t0;
    }
    Vec3 at(const char* name) const {
        Object* o = engine.find(name).get();
        return o ? o->transform().position() : Vec3{};
    }
    int children(const char* name) const {
        Object* o = engine.find(name).get();
        return o ? o->transform().childCount() : 0;
    }

    Engine engine;

    Engine::Scope current{engine}; // the world is built and used between frames

  private:
    Input input_;
};

// The lines of a whole-scene test script up to and including the first line starting with `until`.
std::string scriptUntil(const char* file, const std::string& until) {
    std::ifstream in(std::string(CUPCAKE_SOURCE_DIR) + "/tests/runs/" + file);
    std::string line, text;
    while (std::getline(in, line)) {
        text += line + "\n";
        if (line.rfind(until, 0) == 0) return text;
    }
    throw std::runtime_error(std::string(file) + " has no line \"" + until + "\"");
}

// Runs a moment's frames: setUp makes the moment (untimed), frame runs one timed frame; after
// `frames` frames the moment is made afresh, so every timed frame belongs to it.
template <class SetUp, class Frame>
void moment(benchmark::State& state, long frames, SetUp setUp, Frame frame) {
    std::unique_ptr<Game> game;
    long left = 0;
    double worst = 0;
    try {
        for (auto _ : state) {
            if (left-- <= 0) {
                game.reset(); // one engine at a time
                game = std::make_unique<Game>();
                setUp(*game);
                left = frames - 1;
            }
            double s = frame(*game);
            worst = std::max(worst, s);
            state.SetIterationTime(s);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["max_us"] = worst * 1e6;
}

// Stirring: the spoon dragged round the bowl while the mixing clip plays.
void KitchenMixing(benchmark::State& state) {
    long n = 0;
    moment(
        state, 90,
        [&](Game& g) {
            g.load(1);
            g.play(scriptUntil("kitchen.script", "down @Spoon"));
            n = 0;
        },
        [&](Game& g) {
            double a = double(n++) * 0.25;
            return g.frame(true, {float(0.1 + 0.8 * std::cos(a)), float(-0.2 + 0.4 * std::sin(a)), 0});
        });
}
BENCHMARK(KitchenMixing)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1800);

// Pouring: the held pointer goes from mould to mould; every physics step over one starts its
// batter tweens and effect anew.
void MouldsPouring(benchmark::State& state) {
    long n = 0;
    moment(
        state, 1200,
        [&](Game& g) {
            g.load(2);
            g.play("wait 2\ndown @GameA\n");
            n = 0;
        },
        [&](Game& g) {
            static const char* moulds[] = {"GameA", "GameB", "GameC", "GameD", "GameC", "GameB"};
            long leg = n / 36, step = n % 36;
            ++n;
            Vec3 from = g.at(moulds[leg % 6]), to = g.at(moulds[(leg + 1) % 6]);
            float f = float(step) / 36;
            return g.frame(true, from + (to - from) * f);
        });
}
BENCHMARK(MouldsPouring)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2400);

// Frosting: the pointer held over the cupcake, where its cells are already counted, so every frame
// adds a stamp to the 10,000 already there.
void FrostingTenThousandStamps(benchmark::State& state) {
    const Vec3 spot{0.05f, -0.75f, 0};
    int stamps = 0;
    long n = 0;
    moment(
        state, 600,
        [&](Game& g) {
            g.load(5);
            g.play("wait 2\nclick Cream2\nwait 1.2\n");
            while (g.children("TargetRaycstParent") < 10000) {
                g.frame(true, spot);
                if (g.engine.time() > 600)
                    throw std::runtime_error("frosting: the stamps stopped short of 10,000");
            }
            stamps = g.children("TargetRaycstParent");
        },
        [&](Game& g) {
            double a = double(n++) * 0.3;
            return g.frame(true, spot + Vec3{float(0.03 * std::cos(a)), float(0.03 * std::sin(a)), 0});
        });
    state.counters["stamps"] = stamps;
}
BENCHMARK(FrostingTenThousandStamps)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

// Eating: taps on the finished cupcake (each makes a bite per eating pair on the background), with
// 300 bites lying there already.
void EatingThreeHundredBites(benchmark::State& state) {
    long n = 0;
    int bites = 0;
    auto spot = [&](long k) {
        return Vec3{float(-3 + 6 * std::fmod(double(k) * 0.618, 1.0)),
                    float(-2.4 + 4.6 * std::fmod(double(k) * 0.377, 1.0)), 0};
    };
    moment(
        state, 100,
        [&](Game& g) {
            g.load(6);
            g.play("wait 1\ncall Holder.Script3.next\nwait 3.5\n");
            for (long k = 0; g.children("Container") < 300; ++k) {
                g.frame(true, spot(k)), g.frame(false, spot(k));
                if (k > 1000) throw std::runtime_error("eating: taps make no bites");
            }
            bites = g.children("Container");
            n = 0;
        },
        [&](Game& g) {
            long k = n++;
            return g.frame(k % 2 == 0, spot(k / 2));
        });
    state.counters["bites"] = bites;
}
BENCHMARK(EatingThreeHundredBites)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

// A frame of each scene three seconds after its load, nobody touching it.
void SceneIdleFrame(benchmark::State& state) {
    int scene = int(state.range(0));
    moment(
        state, 600,
        [&](Game& g) {
            g.load(scene);
            g.play("wait 3\n");
        },
        [&](Game& g) {
            return g.frame(false, {0, 0, 0});
        });
}
BENCHMARK(SceneIdleFrame)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

// Loading a scene file: reading and checking it, unloading the scene before, building the objects.
void SceneLoad(benchmark::State& state) {
    int scene = int(state.range(0));
    Game g;
    try {
        g.load(scene);
        for (auto _ : state)
            g.load(scene);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["objects"] = double(g.engine.objectCount());
}
BENCHMARK(SceneLoad)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The whole game as --autoplay plays it, headless: game time against wall time, and the slowest
// frame on the way.
// Times each frame from the end of one call to the start of the next, which is the engine's tick;
// a frame that ended in a scene load is counted apart.
class TimedAutoplay : public InputSource {
  public:
    bool nextFrame(Engine& engine, Input& input) override {
        double now = threadSeconds();
        if (started_) {
            double s = now - last_;
            double& worst = engine.sceneIndex() != scene_ ? worstLoad_ : worst_;
            worst = std::max(worst, s);
        }
        started_ = true;
        scene_ = engine.sceneIndex();
        bool more = player_.nextFrame(engine, input);
        last_ = threadSeconds();
        return more;
    }
    double worst() const { return worst_; }
    double worstLoad() const { return worstLoad_; }
    bool finished() const { return player_.finished(); }

  private:
    game::Autoplay player_;
    double last_ = 0;
    bool started_ = false;
    int scene_ = -1;
    double worst_ = 0, worstLoad_ = 0;
};

void WholeGameAutoplay(benchmark::State& state) {
    double gameSeconds = 0, worst = 0, worstLoad = 0, wall = 0;
    try {
        for (auto _ : state) {
            auto t0 = Clock::now();
            Game g;
            g.load(0);
            TimedAutoplay player;
            backend::runHeadless(g.engine, {&player, std::nullopt});
            wall += std::chrono::duration<double>(Clock::now() - t0).count();
            gameSeconds = g.engine.time();
            worst = std::max(worst, player.worst());
            worstLoad = std::max(worstLoad, player.worstLoad());
            if (!player.finished()) throw std::runtime_error("the autoplay stopped before the end");
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["speedup"] = gameSeconds / (wall / double(state.iterations()));
    state.counters["max_us"] = worst * 1e6;
    state.counters["max_load_frame_us"] = worstLoad * 1e6;
}
BENCHMARK(WholeGameAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
