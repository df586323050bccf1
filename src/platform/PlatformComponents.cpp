// Registration of the platform's own components for scene files, and installation of the
// per-frame facilities in the order the frame runs them.
#include "platform/PlatformComponents.h"

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace platform {

void registerPlatformComponents() {
    Registry& r = Registry::instance();
    r.add<Collider>("BoxCollider")
        .field("center", &Collider::center)
        .field("size", &Collider::size)
        .field("isTrigger", &Collider::isTrigger);
}

void installPlatformSystems(Engine& engine) {
    (void)engine;
    engine.addSystem<AdvertServices>(engine);
}

} // namespace platform
