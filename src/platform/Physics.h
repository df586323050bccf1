// 3-D box colliders on oriented boxes taken from their object's transform, ray casts returning the
// nearest hit, and trigger-entry detection for pairs that begin to overlap.
#pragma once

#include "platform/Camera.h"
#include "platform/Object.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace platform {

class Collider : public Component {
  public:
    Vec3 center{};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    // The box in world space: centre and the three half-axes (scaled by the transform).
    struct Box {
        Vec3 center;
        Vec3 axis[3];
    };
    Box worldBox() const;

    Collider() = default;
    Collider(const Collider& o) : Component(o), center(o.center), size(o.size), isTrigger(o.isTrigger) {}

    void onActivate() override;
    void onDetach() override;

  private:
    friend class Physics;
    bool registered_ = false;
    uint32_t id_ = 0;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    float distance = 0;
    Vec3 point{};
    const std::string& tag() const { return object->tag(); }
};

// Layer that ray casts against the default layers skip.
constexpr int kIgnoreRaycastLayer = 2;

class Physics {
  public:
    // Nearest enabled collider on an active object along the ray within maxDistance, skipping the
    // ignore-raycast layer. Triggers are hit too.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;
    // Trigger entries since the last step: onTriggerEnter on both objects, once per start of overlap.
    void detectTriggers();

    void add(Collider* c);
    void remove(Collider* c);
    size_t colliderCount() const { return colliders_.size(); }

    static bool overlap(const Collider::Box& a, const Collider::Box& b);
    static std::optional<float> intersect(const Ray& ray, const Collider::Box& box);

  private:
    static bool usable(const Collider* c);
    std::vector<Collider*> colliders_;
    std::unordered_set<uint64_t> touching_; // pairs of collider ids overlapping at the last step
    std::unordered_set<uint64_t> scratch_;
};

} // namespace platform
