// Face toppings: the kinds' holders and frame prefixes, the spinning horn copies, and the finishing
// step that shows the latest variant on its holder.
#include "toppings/ToppingScriptA.h"

#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/KeyframeAnimator.h"
#include "platform/motion/NamedTween.h"
#include "platform/motion/Tween.h"

#include <string>

namespace game {

namespace tw = platform::tween;

namespace {

// One row per kind. The holder serves twice: as the point the copy jumps to and as the sprite that
// shows the result.
struct Kind {
    const char* holder;
    const char* prefix;
    bool animated; // the holder's keyframe animator starts at the landing
};
// Indexed by kind - 1, so the order of rows must follow the kind numbers: kind 3 lands on "Eye",
// shows a frame starting with "Eyes-" and starts the animator.
constexpr Kind kKinds[4] = {
    {"Singh1", "Horn-", false},
    {"Cr", "Decor-", false},
    {"Eye", "Eyes-", true},
    {"Kan", "Ear-", true},
};

} // namespace

void ToppingScriptA::onActivate() {
    clearFlags();
}

void ToppingScriptA::ToppinSelect(int select) {
    selectKind(1, select, true, "ToppinSelect");
}
void ToppingScriptA::CreamToping(int select) {
    selectKind(2, select, true, "CreamToping");
}
void ToppingScriptA::EyeToping(int select) {
    selectKind(3, select, true, "EyeToping");
}
void ToppingScriptA::EarToping(int select) {
    selectKind(4, select, true, "EarToping");
}

const char* ToppingScriptA::landingPoint(int kind) const {
    // Expects a kind from 1 to 4; the table is read without a range check.
    return kKinds[kind - 1].holder;
}

void ToppingScriptA::afterJump(int kind, platform::Object& copy) {
    // Horns spin 360 whole turns backwards while they jump.
    if (kind == 1)
        platform::named::rotateBy(copy, {{"z", -360}, {"time", 1.0}, {"easetype", "easeInBounce"}});
}

void ToppingScriptA::finish(int kind) {
    switch (kind) {
    case 1:
        return Del();
    case 2:
        return Del1();
    case 3:
        return Del2();
    default:
        return Del3();
    }
}

void ToppingScriptA::Del() {
    land(1);
}
void ToppingScriptA::Del1() {
    land(2);
}
void ToppingScriptA::Del2() {
    land(3);
}
void ToppingScriptA::Del3() {
    land(4);
}

// Pairs A to D with kinds 1 to 4 just as land sets them; the two must change together. Numbers
// other than 1 to 3 read D.
bool ToppingScriptA::landed(int kind) const {
    switch (kind) {
    case 1:
        return A;
    case 2:
        return B;
    case 3:
        return C;
    default:
        return D;
    }
}

// Shared by the four finishing steps. The kind's flag is set early, so the completionCheck at the
// end already counts this landing.
void ToppingScriptA::land(int kind) {
    const Kind& k = kKinds[kind - 1];
    platform::Engine& e = platform::Engine::current();
    platform::debugLog("Delete");
    (kind == 1 ? A : kind == 2 ? B : kind == 3 ? C : D) = true;
    // The variant is read at the landing, not at the press: with 3 stored for kind 2 the frame is
    // "Decor-3", even if the copy that lands was made from an earlier selection.
    e.find(k.holder)->get<platform::Sprite>().show(k.prefix + std::to_string(variantNumber(kind)));
    tw::scale(e.find(k.holder), {1, 1, 1}, 0);
    // Asked for on the rows marked animated alone, so "Singh1" and "Cr" are not searched for an
    // animator.
    if (k.animated) e.find(k.holder)->get<platform::KeyframeAnimator>().setEnabled(true);
    e.find("P")->get<platform::ParticleEffect>().play();
    e.find("P")->get<platform::SoundSource>().play();
    // Passes once four different kinds have landed; landing one kind four times sets the same flag
    // again and grows nothing.
    completionCheck();
}

} // namespace game
