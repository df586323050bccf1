// Kitchen start-up (flags cleared in a fixed order, music lowered) and its two scene-bound moves. The
// kitchen's interactive work lives in batter/Drag.
#include "scenes/Script1.h"

#include "ads/AdsHandler.h"
#include "core/GameManager.h"

#include "platform/core/Engine.h"
#include "platform/media/Sound.h"
#include "platform/motion/Tween.h"

namespace game {

namespace tween = platform::tween;

void Script1::onActivate() {
    tween::init();
    GameManager& g = GameManager::Instance();
    g.A = false;
    g.B = false;
    g.C = false;
    g.D = false;
    g.E = false;
    g.F = false;
    g.EggA = false;
    g.EggB = false;
    g.Anim = false;
    // The music keeps playing from the title, only quieter.
    platform::Engine::current().find("BGS")->get<platform::SoundSource>().setVolume(0.3f);
}

void Script1::movement() {
    tween::moveX(platform::Engine::current().find("A"), -5.47f, 1, {.delay = 1});
}

void Script1::next() {
    loadScene(Scene::Moulds);
    AdsHandler::Instance().ShowIntestitial();
}

} // namespace game
