// Counting cells per physics step, and the frosting's completion.
#include "tools/RayCastCount50.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/motion/Tween.h"
#include "tools/FollowMouseA.h"
#include "tools/RaycastCheck50.h"
#include "tools/ToolSupport.h"

#include <string>

namespace game {

void RayCastCount50::onActivate() {
    object().setTag("bee");
    object().setName("ColliderContainer");
}

void RayCastCount50::onPhysicsStep() {
    platform::Engine& e = engine();
    if (!e.input().held) return;
    auto hit = pointerHit(e);
    if (!hit || hit->tag() != "bee") return;
    platform::ObjectRef cell = hit->object;
    // Gone from later rays at once, even before the cell itself goes at the end of the frame.
    hit->collider->setEnabled(false);
    cell->removeComponent(*hit->collider);
    GameManager& g = GameManager::Instance();
    platform::debugLog(std::to_string(g.CountRay) + "ray");
    if (g.CountRay == kCompleteAt) complete();
    ++g.CountRay;
    e.destroy(cell);
}

void RayCastCount50::complete() {
    platform::Engine& e = engine();
    platform::debugLog("Lof");
    e.find("CupCake1")->get<RaycastCheck50>().setEnabled(false);
    e.destroy(e.find("CupCake1"));
    e.destroy(e.find("TargetRaycstParent"));
    e.find("Pipe")->remove<FollowMouseA>();
    namespace tw = platform::tween;
    tw::moveX(e.find("Pipe"), 8, 0.5, {.delay = 1});
    tw::scale(e.find("Button"), {1, 1, 1}, 0.5, {.delay = 1.5, .ease = platform::Ease::InElastic});
    tw::scale(e.find("Reply"), {1, 1, 1}, 0.5, {.delay = 1.5, .ease = platform::Ease::InElastic});
    e.find("P1")->get<platform::ParticleEffect>().play();
    e.find("P1")->get<platform::SoundSource>().play();
    e.destroy(e.find("ColliderContainer"));
}

} // namespace game
