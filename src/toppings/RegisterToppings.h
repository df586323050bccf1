// Registration for scene files of the topping components (ToppingScript, ToppingScriptA, Rotstion):
// their fields and scene-bound operations. Only this folder's; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerToppingsComponents(platform::Registry& registry);

} // namespace game
