// A tap's sound and motion; the hit area's layer.
#include "delight/Reaction.h"

#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/physics/Physics.h"

namespace game {

namespace tw = platform::tween;

// Sets up a hit area and answers presses on it. Activation sets the layer and turns an unknown
// style into squash, so the press handler can take hop as the case left over. A press counts,
// sounds and sparkles first; motion_, the latest tween's id, then decides whether a new motion may
// start.
void Reaction::onActivate() {
    object().setLayer(platform::kReactionLayer);
    if (style != "squash" && style != "wiggle" && style != "hop" && style != "none") {
        engine().logError("Reaction on \"" + object().name() + "\": style \"" + style +
                          "\" is none of squash, wiggle, hop, none");
        style = "squash";
    }
}

platform::Object& Reaction::moved() const {
    return target ? *target : object();
}

void Reaction::onPointerDown() {
    ++taps_;
    if (auto* sound = object().tryGet<platform::SoundSource>()) sound->play();
    if (sparkle) {
        platform::Vec3 at = engine().pointerWorld();
        sparkle->transform().setPosition({at.x, at.y, sparkle->transform().position().z});
        sparkle->get<platform::ParticleEffect>().play();
    }
    // Wiggle and hop take the current pose as their rest, so a start in mid-motion would shift the
    // picture for good.
    if (style == "none" || tw::running(motion_)) return;
    platform::Object& o = moved();
    platform::Transform& t = o.transform();
    if (style == "squash") {
        const float a = amountOr(0.18f);
        motion_ = tw::punchScale(o, {a, -a, 0}, time, 5, 0.5f);
    } else if (style == "wiggle") {
        // There and back to one side, then to the other: ends where it began.
        const float rest = t.euler().z, a = amountOr(12);
        auto self = this->self<Reaction>();
        platform::ObjectRef ref(&o);
        // With time 0.4 and amount 12 each leg lasts 0.1 s: to rest + 12 and back, then to rest -
        // 12 and back.
        motion_ = tw::rotateZTo(o, rest + a, time / 4,
                                {.loops = 2, .loop = tw::Loop::Yoyo, .onComplete = [self, ref, rest, a] {
                                     // The picture may be gone when the first swing ends. Storing
                                     // the second tween's id keeps new motions locked out until it
                                     // ends too.
                                     if (ref)
                                         self->motion_ = tw::rotateZTo(ref, rest - a, self->time / 4,
                                                                       {.loops = 2, .loop = tw::Loop::Yoyo});
                                 }});
    } else {
        const float a = amountOr(0.3f);
        motion_ = tw::moveY(o, t.position().y + a, time / 2,
                            {.ease = platform::Ease::OutQuad, .loops = 2, .loop = tw::Loop::Yoyo});
    }
}

} // namespace game
