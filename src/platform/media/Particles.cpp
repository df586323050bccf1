// Burst emission and the per-frame particle step.
#include "platform/media/Particles.h"

#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
}

// Adds to the particles still alive, with the burst cut to kMostPerBurst and then to the room
// left. With 49,990 alive and a count of 20, only 10 are added.
void ParticleEffect::play() {
    if (count <= 0 || lifetime <= 0) return;
    // The inner min keeps the unsigned subtraction from wrapping below zero.
    size_t room = kMostAlive - std::min(kMostAlive, particles_.size());
    size_t n = std::min(room, size_t(std::min(count, kMostPerBurst)));
    Random& random = engine().random();
    const Transform& t = object().transform();
    Vec3 origin = t.position();
    Quat turn = t.rotation();
    particles_.reserve(particles_.size() + n);
    for (size_t i = 0; i < n; ++i) {
        // With direction 90 and spread 360, a draw of 0.25 gives 90 - 0.25 * 360 = 0 degrees. The
        // angle is drawn before the speed, so swapping the two draws would change what a given
        // seed produces.
        float angle = (direction + (random.unit() - 0.5f) * spread) * kDegrees;
        Vec3 v = turn.rotate({std::cos(angle), std::sin(angle), 0}) * (speed * (0.5f + 0.5f * random.unit()));
        v.z = 0; // bursts stay at the emitter's depth
        particles_.push_back({origin, v, 0, lifetime, startColor});
    }
}

void ParticleEffect::advance(double dt) {
    float step = float(dt);
    for (Particle& p : particles_) {
        p.age += step;
        // Velocity changes before position, so this step's gravity already affects this step's
        // move.
        p.velocity.y -= gravity * step;
        p.position += p.velocity * step;
        p.color = lerp(startColor, endColor, std::min(1.0f, p.age / p.lifetime));
    }
    // The small tolerance lets a particle end on the expected frame although age is a sum of
    // rounded float steps.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - 1e-4f; });
}

void ParticleEffect::onActivate() {
    engine().system<ParticleEffects>().add(*this);
}

void ParticleEffect::readCount(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&) {
    int count = 0;
    readValue(j, count);
    if (count < 0 || count > kMostPerBurst)
        throw ContentError("must be 0 to " + std::to_string(kMostPerBurst));
    e.count = count;
}

void ParticleEffect::readLifetime(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&) {
    float lifetime = 0;
    readValue(j, lifetime);
    // Written as a negated comparison so that NaN is refused too.
    if (!(lifetime > 0) || lifetime > kLongestLifetime)
        throw ContentError("must be above 0 and at most " + std::to_string(int(kLongestLifetime)) +
                           " seconds");
    e.lifetime = lifetime;
}

void ParticleEffect::readSize(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&) {
    float size = 0;
    readValue(j, size);
    if (!(size >= 0) || size > kLargestSize)
        throw ContentError("must be 0 to " + std::to_string(int(kLargestSize)));
    e.size = size;
}

void ParticleEffects::advance(double dt) {
    effects_.forEachRunning([&](ParticleEffect& e) { e.advance(dt); });
}

} // namespace platform
