// Burst emission and the per-frame particle step.
#include "platform/media/Particles.h"

#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
}

void ParticleEffect::play() {
    if (count <= 0 || lifetime <= 0) return;
    ParticleEffects& fx = engine().system<ParticleEffects>();
    const Transform& t = object().transform();
    Vec3 origin = t.position();
    Quat turn = t.rotation();
    particles_.reserve(particles_.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
        float angle = (direction + (fx.random() - 0.5f) * spread) * kDegrees;
        Vec3 v = turn.rotate({std::cos(angle), std::sin(angle), 0}) * (speed * (0.5f + 0.5f * fx.random()));
        v.z = 0; // bursts stay at the emitter's depth
        particles_.push_back({origin, v, 0, lifetime, startColor});
    }
}

void ParticleEffect::advance(double dt) {
    float step = float(dt);
    for (Particle& p : particles_) {
        p.age += step;
        p.velocity.y -= gravity * step;
        p.position += p.velocity * step;
        p.color = lerp(startColor, endColor, std::min(1.0f, p.age / p.lifetime));
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - 1e-4f; });
}

void ParticleEffect::onActivate() {
    engine().system<ParticleEffects>().add(*this);
}

void ParticleEffect::readCount(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&) {
    int count = 0;
    readValue(j, count);
    if (count < 0) throw ContentError("must be 0 or more");
    e.count = count;
}

void ParticleEffect::readLifetime(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&) {
    float lifetime = 0;
    readValue(j, lifetime);
    if (!(lifetime > 0)) throw ContentError("must be above 0");
    e.lifetime = lifetime;
}

void ParticleEffects::advance(double dt) {
    effects_.forEachRunning([&](ParticleEffect& e) { e.advance(dt); });
}

} // namespace platform
