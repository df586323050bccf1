// The explicit registration list of the game's components, subsystem by subsystem.
#include "core/GameComponents.h"

#include <nlohmann/json.hpp>

namespace game {

void registerGameComponents() {}

void dumpGameState(nlohmann::json& out) { out = nlohmann::json::object(); }

} // namespace game
