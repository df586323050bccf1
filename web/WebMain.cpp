// The game in a web page: the page address's parameters in place of the command line, the same
// start-up as the desktop (app/Startup.h) with the browser's sound device, and the browser
// backend. Like src/app/main.cpp it is the one file of its build that knows the platform, the game
// and the backend at once.
//
// Parameters: ?autoplay=1  the built-in player plays the whole game
//             ?scene=N     start in scene N (0 to 6)
//             ?ads=ready|slow|fail|off
//             ?speed=N     N engine frames per display frame (1 to 16; quick test runs)
#include "app/Startup.h"
#include "autoplay/Autoplay.h"
#include "backend/audio/LateSoundDevice.h"
#include "backend/audio/SoundDevice.h"
#include "backend/web/WebCanvas.h"
#include "backend/web/WebRunner.h"
#include "backend/web/WebStorage.h"
#include "platform/core/Errors.h"
#include "platform/media/Sound.h"
#include "platform/services/Ads.h"

#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

// clang-format off
// The page's query string without the '?', as a new C string.
EM_JS(char*, cupcake_query, (), {
    var text = location.search.substring(1);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// The page reads the end of a run here: {status, message}.
EM_JS(void, cupcake_mark_exit, (int status, const char* message), {
    window.cupcakeExit = {status: status, message: UTF8ToString(message)};
    document.body.classList.add("ended");
});
// Whether the page has laid out the sound files (index.html): 0 not yet, 1 done or given up.
EM_JS(int, cupcake_sounds_arrived, (), {
    return window.cupcakeSounds === "ready" || window.cupcakeSounds === "failed" ? 1 : 0;
});
// clang-format on

namespace {

constexpr const char* kAssets = "/assets";

struct Options {
    bool autoplay = false;
    int scene = 0;
    int speed = 1;
    platform::AdsMode ads = platform::AdsMode::Ready;
};

// A start that must stop with this one-line message.
struct Stop {
    std::string message;
};

template <class I> bool whole(std::string_view s, I& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A query-string part with '+' and %XX decoded.
std::string decoded(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned value = 0;
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() &&
                   std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16).ptr == s.data() + i + 3) {
            out += char(value);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

Options parseQuery(std::string_view query) {
    Options o;
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string key = decoded(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : decoded(pair.substr(eq + 1));
        auto bad = [&](const char* expected) {
            return Stop{key + ": expected " + expected + ", got \"" + value + "\""};
        };
        if (key == "autoplay") {
            if (value != "1" && value != "0" && !value.empty()) throw bad("1 or 0");
            o.autoplay = value != "0";
        } else if (key == "scene") {
            if (!whole(value, o.scene) || o.scene < 0 || o.scene > 6) throw bad("a scene number 0 to 6");
        } else if (key == "speed") {
            if (!whole(value, o.speed) || o.speed < 1 || o.speed > 16)
                throw bad("frames per display frame 1 to 16");
        } else if (key == "ads") {
            auto mode = platform::parseAdsMode(value);
            if (!mode) throw bad("ready, slow, fail or off");
            o.ads = *mode;
        } else {
            throw Stop{"unknown page parameter \"" + key + "\""};
        }
    }
    return o;
}

// Fills the clip table from the build's index of the sound files (web/ClipIndex.cpp: "NAME SECONDS
// loop|once" a line), each clip's file beside it as NAME.wav.
void readClipIndex(const std::string& folder, platform::SoundClips& clips) {
    const std::string path = folder + "/lengths.txt";
    std::ifstream in(path);
    if (!in) throw platform::ContentError("sound index " + path + ": cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name, mode, extra;
        double seconds = 0;
        if (!(fields >> name >> seconds >> mode) || (mode != "loop" && mode != "once") || (fields >> extra))
            throw platform::ContentError("sound index " + path + " line " + std::to_string(number) +
                                         ": expected \"NAME SECONDS loop|once\", got \"" + line + "\"");
        clips.set(name, seconds, mode == "loop", folder + "/" + name + ".wav");
    }
}

// What lives as long as the page.
struct Game {
    platform::Engine engine;
    std::optional<game::Autoplay> autoplay;
};

void finish(int status, const std::string& message) {
    if (status != 0) std::fprintf(stderr, "cupcake: %s\n", message.c_str());
    cupcake_mark_exit(status, message.c_str());
}

void start(const Options& o) {
    auto* game = new Game; // never freed: the browser runs its frames after main returns
    platform::Engine& engine = game->engine;
    app::registerGame(engine.registry());
    engine.log().setSink(stdout, false);
    // The audio context and the clips' samples wait for the first picture; sound cannot start
    // before the first touch anyway.
    auto late =
        std::make_unique<backend::LateSoundDevice>([&engine] { return backend::openAudio(engine.log()); });
    backend::LateSoundDevice* sound = late.get();
    const std::string sounds = std::string(kAssets) + "/sounds";
    readClipIndex(sounds, engine.system<platform::Audio>().clips());
    engine.system<platform::Audio>().setDevice(std::move(late));
    engine.app().usePlayerSettingsStore(std::make_unique<backend::LocalStorageSettings>(),
                                        [&engine](const std::string& line) { engine.log().write(line); });
    app::startGame(engine, {.assets = kAssets,
                            .artIndex = std::string(kAssets) + "/art/frames.json",
                            .sounds = {}, // the clip table comes from the index above
                            .ads = o.ads,
                            .scene = o.scene});

    backend::WebRun run;
    if (o.autoplay) run.input = &game->autoplay.emplace();
    run.framesPerDisplayFrame = o.speed;
    run.onEnd = finish;
    // Once the sound files are here, a few milliseconds of clips a display frame, so the title
    // keeps moving.
    run.afterFirstPicture = [sound] { return !cupcake_sounds_arrived() || sound->step(0.004); };
    try {
        backend::startWeb(engine, std::move(run));
    } catch (const backend::WebError& e) {
        throw Stop{e.what()};
    }
}

} // namespace

int main() {
    char* query = cupcake_query();
    std::string text = query;
    std::free(query);
    try {
        start(parseQuery(text));
    } catch (const Stop& s) {
        finish(2, s.message);
    } catch (const platform::ContentError& e) {
        finish(2, e.what());
    }
    return 0;
}
