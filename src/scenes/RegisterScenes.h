// Registration for scene files of the seven scene controllers: their fields and scene-bound
// operations. Only this folder's components; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerScenesComponents(platform::Registry& registry);

} // namespace game
