// The bite: a copy of the "DepthMask" template at the tapped point, and the tween that pops the
// "EatAgain" button in 5 s later. Every bite starts another such tween towards the same size.
#include "eating/EatRect.h"

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

namespace game {

namespace tw = platform::tween;

bool EatRect::insideEatingBox(float x, float y) {
    return -4.5f < x && x < 4.5f && -2.8f < y && y < 2.5f;
}

void EatRect::AddMask(float x, float y) {
    xay = x;
    yay = y;
    if (!insideEatingBox(x, y)) return;
    // Not engine(): the bite maker of an EatScript is attached to no object.
    platform::Engine& e = platform::Engine::current();
    platform::ObjectRef mask = e.find("DepthMask");
    platform::Object& container = *e.find("Container");
    e.instantiate(mask, {x, y, 0}, {}, &container);
    tw::scale(e.find("EatAgain"), {0.5f, 0.5f, 0.5f}, 1, {.delay = 5, .ease = platform::Ease::OutBounce});
}

} // namespace game
