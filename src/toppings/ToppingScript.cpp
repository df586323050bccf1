// The choice scene's kinds, their placement extras and finishing steps.
#include "toppings/ToppingScript.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/Tween.h"

#include <string>

namespace game {

namespace tw = platform::tween;

void ToppingScript::onActivate() {
    clearFlags();
    GameManager& g = GameManager::Instance();
    g.Cake = 0;
    // -1 stands for no choice, since 0 is already the first variant number. Resetting here makes
    // the scene start without the choices of an earlier visit.
    g.chosenTop = g.chosenFace = g.chosenPattern = -1;
    tw::moveX(engine().find("Panel (2)"), -140, 2);
}

void ToppingScript::ToppinSelect(int select) {
    // Kind 1 asks for the "Click" sound at selection, before placement. The other three pass false
    // and get the "click" sound in afterJump instead, so theirs is heard when a copy is actually
    // placed.
    selectKind(1, select, true, "ToppinSelect");
}
void ToppingScript::TopToping(int select) {
    selectKind(2, select, false, "TopToping");
}
void ToppingScript::CharToping(int select) {
    selectKind(3, select, false, "CharToping");
}
void ToppingScript::PatternToping(int select) {
    selectKind(4, select, false, "PatternToping");
}

const char* ToppingScript::landingPoint(int kind) const {
    // Indexed by kind - 1 without a range check, so kind must be 1 to 4, as the loop in
    // PlaceToppings supplies.
    static const char* const points[] = {"GM", "GM1", "GM2", "GM3"};
    return points[kind - 1];
}

void ToppingScript::finish(int kind) {
    keepChoice(kind);
    if (kind <= 2)
        Del();
    else if (kind == 3)
        Del1();
    else
        Del2();
}

// Recorded at the landing, from the variant number as it is then, as the holders show it.
void ToppingScript::keepChoice(int kind) {
    // If variant 1 is still jumping when variant 2 of the same kind is selected, both landings
    // record 2. Kind 1 has no line here because afterCopy has already written Cake.
    GameManager& g = GameManager::Instance();
    if (kind == 2) g.chosenTop = topint1;
    if (kind == 3) g.chosenFace = topint2;
    if (kind == 4) g.chosenPattern = topint3;
}

void ToppingScript::beforeTemplate(int kind, int) {
    // Set as the placement starts, unlike B and C, which wait for the landing.
    if (kind == 1) D = true;
}

void ToppingScript::afterCopy(int kind, int variant, platform::Object&) {
    if (kind != 1) return;
    GameManager& g = GameManager::Instance();
    g.Cake = variant;
    platform::debugLog("Cake=" + std::to_string(g.Cake));
}

void ToppingScript::afterJump(int kind, platform::Object&) {
    if (kind != 1) engine().find("click")->get<platform::SoundSource>().play();
}

void ToppingScript::Del() {
    platform::Engine& e = platform::Engine::current();
    e.find("P")->get<platform::ParticleEffect>().play();
    e.find("P")->get<platform::SoundSource>().play();
    // Not tied to completionCheck: a single landed cupcake or top is enough to grow the button.
    tw::scale(e.find("Button"), {1, 1, 1}, 1, {.delay = 1, .ease = platform::Ease::OutBounce});
}

void ToppingScript::showOnHolder(const char* holder, const char* prefix, int number) {
    platform::Engine& e = platform::Engine::current();
    // Prefix "char-" with number 2 asks for the frame "char-2". The frame is set before the holder
    // is scaled up, which takes no time.
    e.find(holder)->get<platform::Sprite>().show(prefix + std::to_string(number));
    tw::scale(e.find(holder), {1, 1, 1}, 0);
    e.find("particles22")->get<platform::ParticleEffect>().play();
    e.find("particles23")->get<platform::ParticleEffect>().play();
    e.find("P2")->get<platform::SoundSource>().play();
    completionCheck();
}

void ToppingScript::Del1() {
    platform::debugLog("Delete");
    // Set before showOnHolder, because that ends in completionCheck, which reads the flag.
    B = true;
    showOnHolder("Char", "char-", topint2);
}

void ToppingScript::Del2() {
    platform::debugLog("Delete");
    C = true;
    showOnHolder("PA", "pattern-", topint3);
}

} // namespace game
