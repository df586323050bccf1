// Registration of the batter subsystem's components for scene files: the draggable component and
// the kitchen and oven controllers, with their editor-set fields and scene-bound operations.
#include "batter/Drag.h"
#include "scenes/Script1.h"
#include "scenes/Script33.h"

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
    r.add<Script1>("Script1").op("movement", &Script1::movement).op("next", &Script1::next);
    r.add<Script33>("Script33")
        .field("bgg", &Script33::bgg)
        .op("indi", &Script33::indi)
        .op("soienable", &Script33::soienable)
        .op("Button", &Script33::Button)
        .op("BtnMove", &Script33::BtnMove)
        .op("Des", &Script33::Des)
        .op("CupFinal", &Script33::CupFinal)
        .op("opendoor", &Script33::opendoor)
        .op("taskpartcile", &Script33::taskpartcile)
        .op("next", &Script33::next);
}

} // namespace game
