// Registration for scene files of the batter components (Drag) and their scene-bound operations.
// Only this folder's components; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerBatterComponents(platform::Registry& registry);

} // namespace game
