// The frosting scene's start, cream choice and bag entry.
#include "scenes/Script2.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/Tween.h"
#include "tools/FollowMouseA.h"

#include <string>

namespace game {

namespace tw = platform::tween;

void Script2::onActivate() {
    tw::init();
    GameManager& g = GameManager::Instance();
    g.CountRay = 0;
    g.cream = 0;
    platform::Engine& e = engine();
    const std::string frame = "Cupcake-" + std::to_string(g.Cake);
    e.find("CupCake")->get<platform::Sprite>().show(frame);
    e.find("CupCake1")->get<platform::Sprite>().show(frame);
}

void Script2::canenable() {
    Cnva->setActive(true);
    // Overlay units: the panel slides into view from the right.
    tw::moveX(engine().find("Panel (2)"), 700, 1);
}

void Script2::Cakeess(int Select) {
    GameManager::Instance().cream = Select;
    platform::Engine& e = engine();
    e.find("Click")->get<platform::SoundSource>().play();
    e.find("Cream")->get<platform::Sprite>().show("Cream-" + std::to_string(Select));
    auto self = this->self<Script2>();
    tw::moveX(e.find("Pipe"), 2.4f, 1, {.onComplete = [self] { self->fol(); }});
    e.destroy(e.find("Canvas"));
}

void Script2::fol() {
    // Runs from a tween callback: the engine is reached directly, not through this component.
    platform::Engine& e = platform::Engine::current();
    e.find("Pipe")->get<FollowMouseA>().setEnabled(true);
    tw::scale(e.find("hand"), {0.8f, 0.8f, 0.8f}, 0);
    e.destroy(e.find("hand"), 2);
}

void Script2::next() {
    loadScene(Scene::Decoration);
}

void Script2::reply() {
    loadScene(Scene::Frosting);
}

} // namespace game
