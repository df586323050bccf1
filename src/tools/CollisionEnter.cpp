// Pour test per physics step, completion test per frame, trigger count.
#include "tools/CollisionEnter.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/motion/KeyframeAnimator.h"
#include "platform/motion/Tween.h"
#include "tools/FollowMouse.h"
#include "tools/ToolSupport.h"

#include <string>

namespace game {

namespace {

struct Mould {
    const char* tag;
    const char* firstBatter;
    const char* secondBatter;
};

constexpr Mould kMoulds[4] = {
    {"Tag1", "Liq", "Liqnew"},
    {"Tag2", "Liq1", "Liqnew1"},
    {"Tag3", "Liq2", "Liqnew2"},
    {"Tag4", "Liq3", "Liqnew3"},
};

} // namespace

void CollisionEnter::onActivate() {
    A = B = C = D = false;
    check = true;
}

void CollisionEnter::onPhysicsStep() {
    platform::Engine& e = engine();
    if (!e.input().held) return;
    auto hit = pointerHit(e);
    if (!hit) return;
    // The tag is read once: the steps below may not move the hit, but they may end this frame's ray.
    const std::string tag = hit->tag();
    for (int i = 0; i < 4; ++i)
        if (tag == kMoulds[i].tag) pour(i);
}

void CollisionEnter::pour(int mould) {
    bool* flags[4] = {&A, &B, &C, &D};
    *flags[mould] = true;
    platform::Engine& e = engine();
    e.find("M")->get<platform::ParticleEffect>().play();
    e.destroy(e.find("hand"));
    namespace tw = platform::tween;
    tw::scale(e.find(kMoulds[mould].firstBatter), {0.6f, 0.6f, 0.6f}, 4);
    auto self = this->self<CollisionEnter>();
    void (CollisionEnter::*done[4])() = {&CollisionEnter::A1, &CollisionEnter::A2, &CollisionEnter::A3,
                                         &CollisionEnter::A4};
    auto complete = done[mould];
    tw::scale(e.find(kMoulds[mould].secondBatter), {1, 1, 1}, 4,
              {.onComplete = [self, complete] { ((*self).*complete)(); }});
}

void CollisionEnter::onFrame() {
    if (!check || !A || !B || !C || !D) return;
    platform::Engine& e = engine();
    e.find("Pipe")->remove<FollowMouse>();
    namespace tw = platform::tween;
    tw::moveX(e.find("Pipe"), 8, 1, {.delay = 3});
    e.find("TP")->get<platform::ParticleEffect>().play();
    e.find("TP")->get<platform::SoundSource>().play();
    tw::scale(e.find("Button"), {1, 1, 1}, 1, {.delay = 3, .ease = platform::Ease::OutBounce});
    check = false;
}

void CollisionEnter::onTriggerEnter(platform::Collider&) {
    int32_t before = GameManager::Instance().Pipe1++;
    platform::debugLog("Collide" + std::to_string(before));
}

void CollisionEnter::startAnimation(const char* batter) {
    // A tween callback: reach the engine without going through this component's object.
    platform::Engine::current().find(batter)->get<platform::KeyframeAnimator>().setEnabled(true);
}

void CollisionEnter::A1() {
    startAnimation("Liqnew");
}
void CollisionEnter::A2() {
    startAnimation("Liqnew1");
}
void CollisionEnter::A3() {
    startAnimation("Liqnew2");
}
void CollisionEnter::A4() {
    startAnimation("Liqnew3");
}

} // namespace game
