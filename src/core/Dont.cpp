// Marks the object as kept across scene loads when it activates.
#include "core/Dont.h"

#include "platform/core/Engine.h"

namespace game {

void Dont::onActivate() {
    engine().keepAcrossLoads(object());
}

} // namespace game
