// Stamping of the cream trail.
#include "tools/RaycastCheck50.h"

#include "platform/core/Engine.h"
#include "tools/ToolSupport.h"

namespace game {

void RaycastCheck50::onActivate() {
    RayCastObject = engine().create("TargetRaycstParent");
}

void RaycastCheck50::onFrame() {
    platform::Engine& e = engine();
    if (!e.input().held) return;
    if (!pointerHit(e)) return;
    offset = e.pointerWorld();
    platform::Object& parent = *RayCastObject;
    e.instantiate(e.find("DPM"), {offset.x, offset.y, 0}, {}, &parent);
}

} // namespace game
