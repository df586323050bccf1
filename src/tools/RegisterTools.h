// Registration for scene files of the pointer tools (followers, mould triggers, frosting coverage,
// frame by number). Only this folder's components; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerToolsComponents(platform::Registry& registry);

} // namespace game
