// The soak run: the random player plays the real game on the headless backend for a bounded number
// of game minutes, in runs that each start like the program does (a fresh engine and game record),
// and every frame is checked. A quit (back in the title) ends a run; the next run starts anew.
// Usage: soak [--minutes M] [--seed N] [--log FILE] [--assets DIR]
//   --seed N picks everything random: the player's input, each run's first scene and advert mode.
//   The same seed replays the same soak, so a failure is reproduced with the seed it printed.
// Exit status 0 when every check held, 1 on a broken rule or an unexplained error line, 2 on bad
// arguments.
#include "backend/headless/HeadlessRunner.h"
#include "core/GameManager.h"
#include "game/GameComponents.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/media/Sound.h"
#include "platform/services/Ads.h"
#include "soak/Invariants.h"
#include "soak/RandomPlayer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace {

struct Options {
    double minutes = 3;
    uint64_t seed = 1;
    std::string log;
    std::string assets = CUPCAKE_ASSETS_DIR;
};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long peakKilobytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "soak: %s\nusage: soak [--minutes M] [--seed N] [--log FILE] [--assets DIR]\n",
                 problem.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) usage(arg + ": missing value");
        std::string v = argv[++i];
        if (arg == "--minutes") {
            char* end = nullptr;
            o.minutes = std::strtod(v.c_str(), &end);
            if (*end || !(o.minutes > 0) || o.minutes > 1e6)
                usage("--minutes: expected game minutes above 0, got \"" + v + "\"");
        } else if (arg == "--seed") {
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size())
                usage("--seed: expected a whole number, got \"" + v + "\"");
        } else if (arg == "--log") {
            o.log = v;
        } else if (arg == "--assets") {
            o.assets = v;
        } else {
            usage("unknown argument \"" + arg + "\"");
        }
    }
    return o;
}

// The player with the checks between its frames, so that the real headless runner drives the run.
class CheckedPlayer : public platform::InputSource {
  public:
    CheckedPlayer(soak::RandomPlayer& player, soak::Invariants& checks, const soak::CountingScenes& scenes,
                  long frames)
        : player_(player), checks_(checks), scenes_(scenes), framesLeft_(frames) {}

    bool nextFrame(platform::Engine& engine, platform::Input& input) override {
        if (ran_) {
            timeFrame(engine);
            ran_ = false;
            violation = checks_.afterFrame(engine);
            checks_.setContext(player_.recentActions());
            if (violation) return false;
        }
        if (framesLeft_ <= 0) return false;
        --framesLeft_;
        ran_ = true;
        bool more = player_.nextFrame(engine, input);
        buildsAtHandover_ = scenes_.builds();
        handedOver_ = threadSeconds();
        return more;
    }
    // The frame that ended the run (by a quit) is checked here.
    void finish(platform::Engine& engine) {
        if (ran_ && !violation) {
            timeFrame(engine);
            violation = checks_.afterFrame(engine);
            checks_.setContext(player_.recentActions());
        }
        ran_ = false;
    }
    long framesLeft() const { return framesLeft_; }
    std::optional<soak::Violation> violation;
    double slowest = 0, slowestLoad = 0; // seconds of the slowest frame, and of the slowest with a load
    std::string slowestAt;

  private:
    // From the end of the last call to now is the engine's frame (the checks come after it), in the
    // thread's processor time, so that a busy machine does not count. Frames that load a scene are
    // counted apart: the load is a figure of its own.
    void timeFrame(const platform::Engine& engine) {
        double s = threadSeconds() - handedOver_;
        if (scenes_.builds() != buildsAtHandover_) {
            slowestLoad = std::max(slowestLoad, s);
        } else if (s > slowest) {
            slowest = s;
            slowestAt = "frame " + std::to_string(engine.frame()) + " (scene " +
                        std::to_string(engine.sceneIndex()) + ")";
        }
    }

    soak::RandomPlayer& player_;
    soak::Invariants& checks_;
    const soak::CountingScenes& scenes_;
    long framesLeft_;
    long buildsAtHandover_ = 0;
    bool ran_ = false;
    double handedOver_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);

    auto wallStart = std::chrono::steady_clock::now();
    std::mt19937_64 dice(o.seed ^ 0x5eedULL);
    soak::RandomPlayer player({.seed = o.seed});
    std::FILE* logFile = nullptr;
    if (!o.log.empty() && !(logFile = std::fopen(o.log.c_str(), "w")))
        usage("--log: cannot write \"" + o.log + "\"");

    const long totalFrames = std::lround(o.minutes * 60 / platform::Engine::kFrameSeconds);
    long framesLeft = totalFrames, runs = 0, quits = 0, loads = 0;
    std::set<int> scenes;
    std::optional<soak::Violation> violation;
    std::string failure;
    struct Error : soak::Invariants::Seen {
        long run = 0;
    };
    std::map<std::string, Error> errors;
    std::map<std::string, soak::Invariants::Seen> expected;
    long handles = 0, lookups = 0;
    double slowest = 0, slowestLoad = 0;
    std::string slowestAt;

    while (framesLeft > 0 && !violation && failure.empty()) {
        ++runs;
        game::GameManager::discardForTests(); // a new run is a new program: a fresh record
        platform::Engine engine;
        game::registerGameComponents(engine.registry());
        if (logFile) engine.log().setSink(logFile, false);
        std::string settings = o.assets + "/settings.json";
        if (std::filesystem::exists(settings)) engine.app().loadSettings(settings);
        engine.system<platform::Audio>().loadClips(CUPCAKE_SOUNDS_DIR);
        const platform::AdsMode modes[] = {platform::AdsMode::Ready, platform::AdsMode::Slow,
                                           platform::AdsMode::Fail, platform::AdsMode::Off};
        engine.system<platform::AdvertServices>().useSimulated(modes[dice() % 4]);
        auto source = std::make_unique<soak::CountingScenes>(engine, o.assets);
        soak::CountingScenes& counted = *source;
        engine.setSceneSource(std::move(source));
        // Most runs start at the title as the program does; some start elsewhere (--scene N).
        int first = dice() % 3 == 0 ? int(dice() % 7) : 0;
        soak::Invariants checks(counted);
        try {
            engine.loadSceneNow(first);
            checks.start(engine);
            CheckedPlayer checked(player, checks, counted, framesLeft);
            try {
                backend::runHeadless(engine, {&checked, std::nullopt});
            } catch (const platform::ContentError& e) {
                failure = e.what();
            }
            checked.finish(engine);
            violation = checked.violation;
            slowestLoad = std::max(slowestLoad, checked.slowestLoad);
            if (checked.slowest > slowest)
                slowest = checked.slowest, slowestAt = checked.slowestAt + " in run " + std::to_string(runs);
            framesLeft = checked.framesLeft();
            if (engine.app().quitRequested()) ++quits;
        } catch (const platform::ContentError& e) {
            failure = e.what();
        }
        loads += counted.builds();
        for (auto& [line, seen] : checks.errors())
            if (errors[line].count == 0)
                errors[line] = {seen, runs};
            else
                errors[line].count += seen.count;
        for (auto& [line, seen] : checks.expectedErrors())
            expected[line].count += seen.count;
        handles += checks.handlesChecked();
        lookups += checks.lookupsChecked();
        scenes.insert(checks.scenesSeen().begin(), checks.scenesSeen().end());
    }
    if (logFile) std::fclose(logFile);

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    long frames = totalFrames - framesLeft;
    std::string seen;
    for (int s : scenes)
        seen += " " + std::to_string(s);
    std::printf("soak: seed %llu: %.1f game minutes (%ld frames) in %.1f s wall, %ld runs (%ld quit), %ld "
                "scene loads, "
                "scenes%s, %ld scene moves; checked %ld handles and %ld lookups\n",
                static_cast<unsigned long long>(o.seed), frames * platform::Engine::kFrameSeconds / 60,
                frames, wall, runs, quits, loads, seen.c_str(), player.movesTaken(), handles, lookups);
    std::printf("soak: slowest frame %.0f us at %s, slowest with a scene load %.0f us; peak memory %ld kB\n",
                slowest * 1e6, slowestAt.c_str(), slowestLoad * 1e6, peakKilobytes());
    for (auto& [line, seen] : expected)
        std::printf("soak: known (a quick player's race): %s  x%ld\n", line.c_str(), seen.count);
    bool bad = violation || !failure.empty() || !errors.empty();
    for (auto& [line, seen] : errors) {
        std::printf("soak: unexplained %s  x%ld, first at %s in run %ld, after:\n", line.c_str(), seen.count,
                    seen.first.c_str(), seen.run);
        for (const std::string& a : seen.context)
            std::printf("soak:     %s\n", a.c_str());
    }
    if (!failure.empty()) std::printf("soak: the run stopped: %s\n", failure.c_str());
    if (violation) std::printf("soak: broken rule at %s\n", violation->message.c_str());
    if (violation) {
        std::printf("soak: the player's last actions:\n");
        for (const std::string& a : player.recentActions())
            std::printf("soak:   %s\n", a.c_str());
    }
    if (bad) {
        std::printf("soak: FAILED (replay with --seed %llu)\n", static_cast<unsigned long long>(o.seed));
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}
