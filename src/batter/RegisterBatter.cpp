// Registration of the batter subsystem's components for scene files: the draggable component with
// its scene-bound operations.
#include "batter/RegisterBatter.h"

#include "batter/Drag.h"
#include "platform/core/Registry.h"

namespace game {

void registerBatterComponents(platform::Registry& r) {
    // Drag has no editor-set fields; its actions are reachable for scripted checks.
    r.add<Drag>("Drag")
        .op("Dhoodh", &Drag::Dhoodh)
        .op("bake", &Drag::bake)
        .op("ATA", &Drag::ATA)
        .op("sugarchen", &Drag::sugarchen)
        .op("Namak", &Drag::Namak)
        .op("butteer", &Drag::butteer)
        .op("eggie", &Drag::eggie)
        .op("eggie1", &Drag::eggie1)
        .op("SoundButter", &Drag::SoundButter)
        .op("Taskparticles", &Drag::Taskparticles)
        .op("eggtask", &Drag::eggtask)
        .op("pla", &Drag::pla);
}

} // namespace game
