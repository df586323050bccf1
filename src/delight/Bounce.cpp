// The endless swell of a bounce.
#include "delight/Bounce.h"

#include "platform/motion/Tween.h"

namespace game {

namespace tw = platform::tween;

void Bounce::onActivate() {
    platform::Vec3 rest = object().transform().localScale();
    tw::scale(object(), rest * (1 + amount), time,
              {.ease = platform::Ease::InOutSine, .loops = -1, .loop = tw::Loop::Yoyo});
}

} // namespace game
