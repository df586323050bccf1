// Registration of this subsystem's components for scene files.
#include "platform/Registry.h"

namespace game {

void registerDecorationComponents() {}

} // namespace game
