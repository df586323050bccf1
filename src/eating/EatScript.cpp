// One tap, one bite: the steps in the order the tap handling runs them.
#include "eating/EatScript.h"

#include "platform/core/Engine.h"
#include "platform/media/Sound.h"

namespace game {

EatScript::EatScript() : fsScript(std::make_shared<EatRect>()) {}

EatScript::EatScript(const EatScript& o) : Component(o), fsScript(std::make_shared<EatRect>()) {}

void EatScript::onPointerDown() {
    platform::Engine& e = engine();
    platform::debugLog("EatScript Here");
    e.find("Eat")->get<platform::SoundSource>().play();
    offset = e.pointerWorld();
    fsScript->AddMask(offset.x, offset.y);
    e.app().setCursorVisible(false);
    if (ActionDownEvent.hasSubscribers()) ActionDownEvent.raise();
}

} // namespace game
