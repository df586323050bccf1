// Registration for scene files of the game-flow components (Dont). Each game folder registers
// its own components; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerCoreComponents(platform::Registry& registry);

} // namespace game
