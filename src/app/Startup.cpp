// The start-up that the desktop binary, the web page and the game's tests share: registrations
// and dump sections, and an engine made ready to play from the assets folder.
#include "app/Startup.h"

#include "game/GameComponents.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace app {

void registerGame(platform::Registry& registry) {
    game::registerGameComponents(registry);
    registry.setDumpSection("game", [](platform::Engine&, nlohmann::json& out) { game::dumpGameState(out); });
    registry.setDumpSection("ads", [](platform::Engine& engine, nlohmann::json& out) {
        if (auto* ads = engine.trySystem<platform::AdvertServices>()) {
            nlohmann::json dump;
            ads->writeDump(dump);
            out = dump["ads"];
        }
    });
}

void startGame(platform::Engine& engine, const Startup& startup) {
    std::string settings = startup.assets + "/settings.json";
    if (std::filesystem::exists(settings)) engine.app().loadSettings(settings);
    if (!startup.artIndex.empty()) engine.system<platform::SpriteCollection>().loadIndex(startup.artIndex);
    if (!startup.sounds.empty()) engine.system<platform::Audio>().loadClips(startup.sounds);
    if (auto* ads = engine.trySystem<platform::AdvertServices>()) ads->useSimulated(startup.ads);
    engine.setSceneSource(std::make_unique<platform::SceneFiles>(engine, engine.registry(), startup.assets));
    engine.loadSceneNow(startup.scene);
}

} // namespace app
