// What the autoplay player does in each scene, written against the scenes' object names: one plan
// per scene, from the moment the scene is loaded to the press that leads on (or the last bite).
#pragma once

#include "autoplay/Play.h"

namespace game {
class Autoplay;
}

namespace game::autoplay {

// The plan of a scene (0 to 6); a scene without one stops the run.
Play planFor(Autoplay& player, int scene);

} // namespace game::autoplay
