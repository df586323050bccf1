// The game's version, shown to grown-ups in their corner of the title scene.
#pragma once

namespace game {

inline constexpr const char* kGameVersion = "1.0.0";

} // namespace game
