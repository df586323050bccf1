// Registration for scene files of the game-flow components (Dont).
#include "core/RegisterCore.h"

#include "core/Dont.h"
#include "platform/core/Registry.h"

namespace game {

void registerCoreComponents(platform::Registry& r) {
    r.add<Dont>("Dont");
}

} // namespace game
