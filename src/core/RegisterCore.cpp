// Registration for scene files of the game-flow components (Dont, Jingle).
#include "core/RegisterCore.h"

#include "core/Dont.h"
#include "core/Jingle.h"
#include "platform/core/Registry.h"

namespace game {

void registerCoreComponents(platform::Registry& r) {
    r.add<Dont>("Dont");
    r.add<Jingle>("Jingle").field("grows", &Jingle::grows);
}

} // namespace game
