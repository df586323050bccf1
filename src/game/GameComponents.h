// The game's side of start-up: the explicit list of game components for scene files, and the
// game's section of a run's dump.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform {
class Registry;
}

namespace game {

// Registers every game component type with its fields and scene-bound operations, each game folder
// through its own register function.
void registerGameComponents(platform::Registry& registry);

// Writes every GameManager field by its name into out.
void dumpGameState(nlohmann::json& out);

} // namespace game
