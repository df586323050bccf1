// Registration for scene files of what makes the game answer and guide a child: reactions to taps,
// bouncing pictures. Each game folder registers its own components; game/GameComponents calls
// them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerDelightComponents(platform::Registry& registry);

} // namespace game
