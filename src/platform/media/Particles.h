// Particle effects: play emits a burst of particles that live in world space, simulated once a frame
// by the ParticleEffects facility. Each effect keeps its particles in one flat array for the
// renderer; drawing them is the renderer's.
#pragma once

#include "platform/core/ComponentSet.h"
#include "platform/core/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class ReferenceResolver;

struct Particle {
    Vec3 position; // world units
    Vec3 velocity; // world units per second
    float age = 0, lifetime = 1;
    Color color; // start colour blended to the end colour over the lifetime
};

class ParticleEffect : public Component {
  public:
    // Bounds of what a scene file may ask for, and of the particles one effect keeps alive (a play
    // past it emits only up to it).
    static constexpr int kMostPerBurst = 10000;
    static constexpr size_t kMostAlive = 50000;
    static constexpr float kLongestLifetime = 3600; // seconds
    static constexpr float kLargestSize = 100;      // world units

    int count = 20;       // particles per burst
    float speed = 2;      // world units per second; each particle gets 50% to 100% of it
    float direction = 90; // degrees in the object's x-y plane, 90 = up, turned with the object
    float spread = 360;   // width in degrees of the fan around direction
    float lifetime = 1;   // seconds
    float gravity = 0;    // world units per second squared, pulling down
    float size = 0.1f;    // world units
    Color startColor;
    Color endColor{1, 1, 1, 0};
    int order = 0; // sorting order among sprites

    // Emits a burst at the object's world position, adding to particles still alive.
    void play();
    // Removes every particle.
    void clear() { particles_.clear(); }
    // True while any particle lives.
    bool isPlaying() const { return !particles_.empty(); }
    // The live particles, valid until the next frame step or play.
    std::span<const Particle> particles() const { return particles_; }

    // Ages, moves and drops particles by dt seconds.
    void advance(double dt);

    void onActivate() override;

    // Scene-file fields "count" (0 to kMostPerBurst), "lifetime" (above 0, at most
    // kLongestLifetime) and "size" (0 to kLargestSize).
    static void readCount(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&);
    static void readLifetime(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&);
    static void readSize(ParticleEffect& e, const nlohmann::json& j, const ReferenceResolver&);

  private:
    std::vector<Particle> particles_;
};

// Steps the particles of effects on active objects. Bursts draw on the engine's random choices:
// the same seed and the same plays give the same particles.
class ParticleEffects : public System {
  public:
    void add(ParticleEffect& e) { effects_.add(e); }
    void advance(double dt) override;
    void onSceneUnloaded() override { effects_.dropDetached(); }

  private:
    ComponentSet<ParticleEffect> effects_;
};

} // namespace platform
