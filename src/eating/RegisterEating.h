// Registration for scene files of the eating components (EatRect, EatScript). Only this folder's
// components; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerEatingComponents(platform::Registry& registry);

} // namespace game
