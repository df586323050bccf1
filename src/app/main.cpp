// The game's command line: reads the arguments, starts the game as every build does (app/Startup.h)
// and runs the chosen backend with the chosen input. The only file that knows the platform, the
// game and the backends at once.
#include "app/Startup.h"
#include "autoplay/Autoplay.h"
#include "backend/headless/HeadlessRunner.h"
#ifdef CUPCAKE_WINDOW
#include "backend/sdl/GlWindow.h"
#include "backend/sdl/WindowRunner.h"
#endif
#include "platform/core/Dump.h"
#include "platform/driver/FrameDriver.h"
#include "platform/driver/Script.h"
#include "platform/driver/StopRequest.h"
#include "platform/services/Ads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage: cupcake [--headless] [--scene N] [--script FILE|-] [--frames N] [--autoplay]\n"
    "               [--log FILE] [--dump FILE] [--shot FILE.png] [--ads ready|slow|fail|off] [--seed N]\n"
    "               [--fullscreen] [--size WxH] [--assets DIR] [--player-settings FILE]\n";

// The art build's frame index (cmake/art.cmake); without one sprites draw as placeholder boxes.
#ifdef CUPCAKE_ART_INDEX
constexpr const char* kArtIndex = CUPCAKE_ART_INDEX;
#else
constexpr const char* kArtIndex = "";
#endif

// Log lines kept in memory besides the file; the file gets every line.
constexpr size_t kLogLinesKept = 1000;

// The sound build's folder of clips (cmake/sounds.cmake); without one every sound is an error.
#ifdef CUPCAKE_SOUNDS_DIR
constexpr const char* kSoundsDir = CUPCAKE_SOUNDS_DIR;
#else
constexpr const char* kSoundsDir = "";
#endif

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool fullscreen = false;
    int scene = 0;
    int width = 1280, height = 720; // the window's first size; the headless screen
    std::optional<uint64_t> frames;
    uint32_t seed = 1; // every random choice of the run
    std::string script, log, dump, shot, assets = CUPCAKE_ASSETS_DIR;
    std::string playerSettings; // empty: the user's config folder, or none when headless
    platform::AdsMode ads = platform::AdsMode::Ready;
};

// A run that must stop with exit status 2 and this one-line message.
struct Stop {
    std::string message;
};

template <class I> bool whole(const std::string& s, I& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "WxH" in whole pixels, each side 1 to 16384.
bool readSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    if (!whole(s.substr(0, x), a) || !whole(s.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = a, h = b;
    return true;
}

Options parseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw Stop{arg + ": missing value"};
            return argv[++i];
        };
        auto bad = [&](const std::string& v, const char* expected) {
            return Stop{arg + ": expected " + expected + ", got \"" + v + "\""};
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--scene") {
            std::string v = value();
            if (!whole(v, o.scene) || o.scene < 0 || o.scene > 6) throw bad(v, "a scene number 0 to 6");
        } else if (arg == "--frames") {
            std::string v = value();
            uint64_t n = 0;
            if (!whole(v, n)) throw bad(v, "a whole number of frames");
            o.frames = n;
        } else if (arg == "--size") {
            std::string v = value();
            if (!readSize(v, o.width, o.height)) throw bad(v, "WxH in pixels, 1 to 16384 each (1280x720)");
        } else if (arg == "--seed") {
            std::string v = value();
            uint32_t n = 0;
            if (!whole(v, n)) throw bad(v, "a whole number 0 to 4294967295");
            o.seed = n;
        } else if (arg == "--ads") {
            std::string v = value();
            auto mode = platform::parseAdsMode(v);
            if (!mode) throw bad(v, "ready, slow, fail or off");
            o.ads = *mode;
        } else if (arg == "--shot") {
            o.shot = value();
            if (o.shot.size() <= 4 || !o.shot.ends_with(".png")) throw bad(o.shot, "FILE.png");
        } else if (arg == "--player-settings") {
            o.playerSettings = value();
            if (o.playerSettings.empty()) throw bad(o.playerSettings, "a file name");
        } else if (arg == "--script" || arg == "--log" || arg == "--dump" || arg == "--assets") {
            std::string v = value();
            if (v.empty()) throw bad(v, "a file name");
            (arg == "--script" ? o.script : arg == "--log" ? o.log : arg == "--dump" ? o.dump : o.assets) = v;
        } else {
            throw Stop{"unknown argument \"" + arg + "\""};
        }
    }
    if (o.autoplay && !o.script.empty()) throw Stop{"--autoplay and --script cannot be used together"};
    return o;
}

// The whole of a script file read once into one string, nothing else kept. Only a regular file or
// standard input ("-") is a script: a folder, a device or a pipe given by name is refused.
platform::Script readScript(const std::string& file, const platform::Registry& registry) {
    bool standardInput = file == "-";
    int fd = standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Stop{file + ": cannot read the script: " + std::strerror(errno)};
    struct stat st {};
    if (!standardInput && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        throw Stop{file + ": cannot read the script: not a regular file"};
    }
    std::string text;
    if (!standardInput) text.reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            if (!standardInput) ::close(fd);
            throw Stop{file + ": cannot read the script: " + std::strerror(error)};
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
    }
    if (!standardInput) ::close(fd);
    return platform::Script::fromText(std::move(text), standardInput ? "standard input" : file, registry);
}

// A build without drawing cannot take a screenshot: that is a failed output, not a silent skip.
void takeShot(const platform::ScreenshotHook& screenshot, platform::Engine& engine, const std::string& file) {
    if (!screenshot)
        throw platform::OutputError(file + ": cannot write the screenshot: this build draws nothing");
    screenshot(engine, file);
}

// The one place that picks the backend: the window unless --headless is given (or no window backend
// is built in). screenshot is set by the backend that draws; headless runs draw offscreen when the
// window backend is built in, and take no screenshots otherwise.
void runFrames(platform::Engine& engine, const Options& o, platform::InputSource* input,
               platform::ScreenshotHook& screenshot) {
#ifdef CUPCAKE_WINDOW
    if (!o.headless) {
        try {
            backend::runWindow(engine, {input, o.frames, o.fullscreen, o.shot, o.width, o.height},
                               screenshot);
        } catch (const backend::WindowError& e) {
            throw Stop{std::string(e.what()) + " (--headless runs without a window)"};
        }
        return;
    }
    std::unique_ptr<platform::Screen> offscreen = backend::offscreenScreen();
#else
    std::unique_ptr<platform::Screen> offscreen;
#endif
    backend::runHeadless(engine, {input, o.frames, offscreen.get(), o.shot}, &screenshot);
}

void onStopSignal(int signal) {
    platform::requestStop(signal);
}

// The player's settings file: the one named, else the user's own unless the run is headless, so
// that headless runs stay reproducible.
void usePlayerSettings(platform::Engine& engine, const Options& o) {
    bool headless = o.headless;
#ifndef CUPCAKE_WINDOW
    headless = true;
#endif
    std::string path = !o.playerSettings.empty() ? o.playerSettings
                       : headless                ? std::string()
                                                 : platform::defaultPlayerSettingsPath();
    if (path.empty()) return;
    engine.app().usePlayerSettingsStore(std::make_unique<platform::PlayerSettingsFile>(path),
                                        [&engine](const std::string& line) { engine.log().write(line); });
}

int run(const Options& o) {
    platform::Engine engine;
    app::registerGame(engine.registry());
    // Every script line is checked before anything runs.
    std::optional<platform::ScriptPlayer> script;
    platform::ScreenshotHook screenshot; // set by the backend once it can draw
    if (!o.script.empty())
        script.emplace(readScript(o.script, engine.registry()),
                       [&screenshot](platform::Engine& engine, const std::string& file) {
                           takeShot(screenshot, engine, file);
                       });
    std::optional<game::Autoplay> autoplay;
    if (o.autoplay) autoplay.emplace();

    // The program never reads the lines kept in memory (tests do): a long run keeps only the last few.
    engine.log().setMemoryLimit(kLogLinesKept);
    engine.camera().setScreen(o.width, o.height);
    if (o.log.empty()) {
        engine.log().setSink(stdout, false, "standard output");
    } else {
        // Streamed line by line and never renamed: a killed run keeps every line written so far.
        std::FILE* f = std::fopen(o.log.c_str(), "w");
        if (!f) throw Stop{"--log: cannot write \"" + o.log + "\""};
        engine.log().setSink(f, true, o.log);
    }
    engine.setSeed(o.seed);
    usePlayerSettings(engine, o);
    app::startGame(engine, {.assets = o.assets,
                            .artIndex = kArtIndex,
                            .sounds = kSoundsDir,
                            .ads = o.ads,
                            .scene = o.scene});

    // From here on a signal ends the run at the end of its frame, with the dump written.
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);

    // The run's own error first, then the first output that failed.
    std::string failure, outputFailure;
    int status = 0;
    auto output = [&](auto&& write) {
        try {
            write();
        } catch (const platform::OutputError& e) {
            if (outputFailure.empty()) outputFailure = e.what();
        }
    };
    output([&] {
        try {
            platform::InputSource* input = nullptr;
            if (script) input = &*script;
            if (autoplay) input = &*autoplay;
            runFrames(engine, o, input, screenshot);
        } catch (const platform::TargetUnreachable& e) {
            // The layout failed the player: said in one line, the run's dump still written.
            failure = e.what();
            status = 1;
        } catch (const platform::ContentError& e) {
            failure = e.what();
            status = 2;
        }
    });
    if (!o.dump.empty()) output([&] { platform::writeDump(engine, o.dump); });
    if (!engine.log().closeSink() && outputFailure.empty()) outputFailure = engine.log().failure();
    if (std::fflush(stdout) != 0 && outputFailure.empty()) outputFailure = "standard output: cannot write";
    if (!failure.empty()) std::cerr << "cupcake: " << failure << "\n";
    if (!outputFailure.empty()) std::cerr << "cupcake: " << outputFailure << "\n";
    if (!outputFailure.empty()) return 3;
    if (status != 0) return status;
    if (int signal = platform::stopSignal()) return 128 + signal;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A closed pipe or a file size limit is a failed write (exit status 3), not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    try {
        return run(parseArguments(argc, argv));
    } catch (const Stop& s) {
        std::cerr << "cupcake: " << s.message << "\n";
    } catch (const platform::ContentError& e) {
        std::cerr << "cupcake: " << e.what() << "\n";
    }
    return 2;
}
