// Looking tool of the art: runs one scene headless at a chosen screen size (a tall phone, say) with
// the built art and an optional input script, and writes screenshots. Not the game: no adverts, no
// sound; the game's own command line stays the contract for everything else.
// Usage: art-shots --scene N --size WxH [--script FILE] [--frames N] [--shot FILE.png]
#include "backend/headless/HeadlessRunner.h"
#include "backend/sdl/WindowRunner.h"
#include "game/GameComponents.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "platform/driver/Script.h"
#include "platform/media/Sprite.h"
#include "platform/services/Ads.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    int scene = 0, width = 1280, height = 720;
    uint64_t frames = 0;
    std::string script, shot;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--scene") {
            scene = std::stoi(value);
        } else if (arg == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "art-shots: --size: expected WxH, got \"%s\"\n", value.c_str());
                return 2;
            }
        } else if (arg == "--frames") {
            frames = std::stoull(value);
        } else if (arg == "--script") {
            script = value;
        } else if (arg == "--shot") {
            shot = value;
        } else {
            std::fprintf(stderr, "art-shots: unknown argument \"%s\"\n", arg.c_str());
            return 2;
        }
    }
    try {
        platform::Engine engine;
        game::registerGameComponents(engine.registry());
        engine.log().setSink(stderr, false);
        engine.camera().setScreen(width, height);
        if (auto* ads = engine.trySystem<platform::AdvertServices>())
            ads->useSimulated(platform::AdsMode::Off);
        engine.system<platform::SpriteCollection>().loadIndex(CUPCAKE_ART_INDEX);
        engine.setSceneSource(
            std::make_unique<platform::SceneFiles>(engine, engine.registry(), CUPCAKE_ASSETS_DIR));
        engine.loadSceneNow(scene);

        platform::ScreenshotHook screenshot = backend::offscreenScreenshots();
        std::optional<platform::ScriptPlayer> player;
        if (!script.empty()) {
            std::ifstream in(script);
            std::stringstream text;
            text << in.rdbuf();
            player.emplace(platform::Script::parse(text.str(), script, engine.registry()), screenshot);
        }
        backend::runHeadless(
            engine, {player ? &*player : nullptr, frames ? std::optional<uint64_t>(frames) : std::nullopt});
        if (!shot.empty()) screenshot(engine, shot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art-shots: %s\n", e.what());
        return 2;
    }
    return 0;
}
