// Registration of the platform's own components for scene files, and installation of the
// per-frame facilities in the order the frame runs them.
#include "platform/core/PlatformComponents.h"

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/DelayedCall.h"
#include "platform/motion/KeyframeAnimator.h"
#include "platform/motion/Routine.h"
#include "platform/motion/SpriteAnimator.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Physics.h"
#include "platform/services/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitArea.h"
#include "platform/ui/Label.h"
#include "platform/ui/OverlayTargets.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

// Tells a Registry which component types a scene file may name, and gives an Engine its per-frame
// systems. Registration pairs a JSON key with a member pointer, or with a reader function where
// the value needs its own handling, and an operation name with a method. Scene loading looks these
// up by their text, so renaming a string breaks the scene files that use it. Dump writers are set
// after the types, because setDumpExtension throws for a name not registered yet. Installation
// creates the systems in frame order and connects the player's settings to the sound system.
void registerPlatformComponents(Registry& r) {
    r.add<Collider>("BoxCollider")
        .custom("center",
                [](Collider& c, const nlohmann::json& j, const ReferenceResolver&) {
                    // Goes through setCenter instead of a member pointer. Two numbers are enough:
                    // [1, 2] gives a z of 0.
                    Vec3 v;
                    readValue(j, v);
                    c.setCenter(v);
                })
        .custom("size",
                [](Collider& c, const nlohmann::json& j, const ReferenceResolver&) {
                    // As with the centre, [4, 2] is accepted and gives a size whose z is 0.
                    Vec3 v;
                    readValue(j, v);
                    c.setSize(v);
                })
        .field("isTrigger", &Collider::isTrigger);
    registerDelayedCall(r);
    r.add<Sprite>("Sprite")
        .custom("frame", &Sprite::readFrame)
        .custom("frames", &Sprite::readFrames)
        .field("order", &Sprite::order)
        .field("color", &Sprite::color)
        .field("size", &Sprite::size)
        .custom("mask", &Sprite::readMask)
        .field("maskGroup", &Sprite::maskGroup)
        .field("upright", &Sprite::upright)
        .field("minWidth", &Sprite::minWidth)
        .field("rim", &Sprite::rim)
        .field("rimSize", &Sprite::rimSize)
        .field("rimBand", &Sprite::rimBand)
        .field("rimTint", &Sprite::rimTint);
    r.add<SpriteAnimator>("SpriteAnimator")
        .custom("clips", &SpriteAnimator::readClips)
        .field("defaultClip", &SpriteAnimator::defaultClip)
        .field("playOnAwake", &SpriteAnimator::playOnAwake)
        .op("play", &SpriteAnimator::play)
        .op("pause", &SpriteAnimator::pause)
        .op("resume", &SpriteAnimator::resume);
    r.add<KeyframeAnimator>("KeyframeAnimator").custom("clip", &KeyframeAnimator::readClip);
    r.add<SoundSource>("SoundSource")
        .field("clip", &SoundSource::clip)
        .field("variants", &SoundSource::variants)
        .custom("channel", &SoundSource::readChannel)
        .custom("volume", &SoundSource::readVolume)
        .field("loop", &SoundSource::loop)
        .field("playOnAwake", &SoundSource::playOnAwake)
        .op("play", &SoundSource::play)
        .op("pause", &SoundSource::pause)
        .op("stop", &SoundSource::stop);
    r.add<ParticleEffect>("ParticleEffect")
        .custom("count", &ParticleEffect::readCount)
        .field("speed", &ParticleEffect::speed)
        .field("direction", &ParticleEffect::direction)
        .field("spread", &ParticleEffect::spread)
        .custom("lifetime", &ParticleEffect::readLifetime)
        .field("gravity", &ParticleEffect::gravity)
        .custom("size", &ParticleEffect::readSize)
        .field("startColor", &ParticleEffect::startColor)
        .field("endColor", &ParticleEffect::endColor)
        .field("order", &ParticleEffect::order)
        .op("play", &ParticleEffect::play);
    r.add<Label>("Label")
        .field("text", &Label::text)
        .field("size", &Label::size)
        .field("color", &Label::color);
    r.add<Button>("Button").custom("bindings", &Button::readBindings).field("size", &Button::size);
    r.add<Canvas>("Canvas")
        .custom("referenceWidth", &Canvas::readWidth)
        .custom("referenceHeight", &Canvas::readHeight)
        .field("order", &Canvas::order);

    // What the run's dump shows of these components besides type and enabled flag.
    r.setDumpExtension("Sprite", [](const Component& c, nlohmann::json& entry) {
        // The cast is unchecked. It holds because this writer is set under the same name that
        // add<Sprite> used, so the name and the class must change together.
        auto& s = static_cast<const Sprite&>(c);
        entry["sprite"] = {{"frame", s.frame()}, {"order", s.order}};
    });
    r.setDumpExtension("SoundSource", [](const Component& c, nlohmann::json& entry) {
        auto& s = static_cast<const SoundSource&>(c);
        entry["sound"] = {{"playing", s.isPlaying()}, {"volume", s.volume()}};
    });
    // Where a press reaches the object, for a collider or a button alike (the same rectangle).
    auto hit = [](const Component& c, nlohmann::json& entry) {
        // Widened to double before rounding, so the dump shows a short decimal instead of float
        // noise: 12.346 becomes 1234.6, rounds to 1235 and is written as 12.35.
        auto px = [](float v) { return std::round(double(v) * 100) / 100; }; // hundredths of a pixel
        // pressArea may yield nothing; the entry then has no "hit" key at all, not an empty
        // rectangle.
        if (auto r = pressArea(c.object()))
            entry["hit"] = {{"x", px(r->x)}, {"y", px(r->y)}, {"w", px(r->w)}, {"h", px(r->h)}};
    };
    r.setDumpExtension("Button", [hit](const Component& c, nlohmann::json& entry) {
        // A button writes its own part first, then hit adds to the same entry. The lambda holds
        // hit by copy because the registry keeps the writer after this function has returned.
        entry["button"] = {{"enabled", c.enabled()}};
        hit(c, entry);
    });
    r.setDumpExtension("BoxCollider", hit);
    // What the platform draws over the game, as the frame driver's overlays listed it last.
    r.setDumpSection("overlays", [](Engine& engine, nlohmann::json& out) {
        // Set before the lookup, so that the section is an empty list, not null, when the engine
        // has no OverlayTargets system.
        out = nlohmann::json::array();
        auto* list = engine.trySystem<OverlayTargets>();
        if (!list) return;
        for (const OverlayTarget& t : list->targets) {
            nlohmann::json entry = {{"name", t.name}, {"visible", t.visible}};
            if (t.hit) entry["hit"] = {{"x", t.hit->x}, {"y", t.hit->y}, {"w", t.hit->w}, {"h", t.hit->h}};
            out.push_back(std::move(entry));
        }
    });
}

// The order of the calls is the order in the frame: moving a line changes what runs before what.
void installPlatformSystems(Engine& engine) {
    installRoutines(engine);
    tween::install(engine);
    engine.addSystem<SpriteCollection>();
    // The settings callback below captures this reference, so the Audio system must live as long
    // as that callback can be called.
    Audio& audio = engine.addSystem<Audio>();
    // The grown-ups' switches reach the sound here, whichever backend plays it.
    engine.app().followPlayerSettings([&audio](const PlayerSettings& s) {
        // A switch becomes a group volume of 1 or 0. Nothing is stopped here: a sound that is
        // playing when its group is switched off goes on at volume 0.
        audio.setGroupVolume(SoundGroup::Effects, s.effects ? 1.0f : 0.0f);
        audio.setGroupVolume(SoundGroup::Music, s.music ? 1.0f : 0.0f);
    });
    engine.addSystem<Overlay>(engine);
    engine.addSystem<KeyframeAnimators>();
    engine.addSystem<SpriteAnimators>();
    engine.addSystem<ParticleEffects>();
    engine.addSystem<AdvertServices>(engine);
}

} // namespace platform
