// The swing: a relative turn back by the swing angle, then an endless there-and-back rotate-to.
#include "toppings/Rotstion.h"

#include "platform/motion/NamedTween.h"

namespace game {

void Rotstion::onActivate() {
    object().transform().rotateLocal({0, 0, -rotationvalue});
    platform::named::rotateTo(
        object(), {{"z", rotationvalue}, {"time", time}, {"looptype", "pingpong"}, {"easetype", "linear"}});
}

} // namespace game
