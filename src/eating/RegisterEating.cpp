// Registration for scene files of the eating components: the bite maker and the tap handler.
#include "eating/RegisterEating.h"

#include "eating/EatRect.h"
#include "eating/EatScript.h"
#include "platform/core/Registry.h"

namespace game {

void registerEatingComponents(platform::Registry& r) {
    r.add<EatRect>("EatRect");
    r.add<EatScript>("EatScript");
}

} // namespace game
