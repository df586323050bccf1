// 3-D box colliders on oriented boxes taken from their object's transform, ray casts returning the
// nearest hit, and trigger-entry detection for pairs that begin to overlap.
#pragma once

#include "platform/core/Camera.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

namespace platform {

class Physics;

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
    // Throws MissingObject once the collider is detached.
    Box worldBox() const;

    Collider() = default;
    Collider(const Collider& o) : Component(o), center(o.center), size(o.size), isTrigger(o.isTrigger) {}

    void onActivate() override;
    void onDetach() override;

  private:
    friend class Physics;
    // The world box with what every ray cast needs of it, kept until the transform, the centre or
    // the size changes: casts and trigger tests run many times a frame against boxes that rarely
    // move between them.
    struct Shape {
        Box box;
        Vec3 unit[3];          // the half-axes as unit vectors
        float half[3] = {};    // and their lengths
        bool vanished = false; // an axis scaled to nothing: no ray hits it
        Vec3 reach;            // half-size of the world-aligned box around it
        // That box widened for the quick test of a cast, whose own widening by the ray's origin is
        // added per cast.
        double low[3] = {}, high[3] = {};
    };
    const Shape& shape() const { return shapeAt(object().transform()); }
    // Inline: every ray cast asks it of every collider, and it is mostly still valid.
    const Shape& shapeAt(const Transform& own) const {
        if (shapeValid_ && shapeVersion_ == own.worldVersion() &&
            std::memcmp(&shapeCenter_, &center, sizeof center) == 0 &&
            std::memcmp(&shapeSize_, &size, sizeof size) == 0)
            return shape_;
        return refreshShape(own);
    }
    const Shape& refreshShape(const Transform& own) const;

    Physics* world_ = nullptr; // the physics world it joined, until it leaves
    uint32_t id_ = 0;
    mutable Shape shape_;
    mutable bool shapeValid_ = false;
    mutable uint32_t shapeVersion_ = 0;
    mutable Vec3 shapeCenter_, shapeSize_;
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
// Layer of hit areas that only answer touches nothing else takes (a tap on the scenery): ray casts
// against the default layers and trigger detection skip it; the pointer pick tries it last.
constexpr int kReactionLayer = 8;

class Physics {
  public:
    // Nearest enabled collider on an active object along the ray within maxDistance, skipping the
    // ignore-raycast layer. Triggers are hit too.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;
    // The same against the colliders of that one layer only.
    std::optional<RaycastHit> raycastLayer(const Ray& ray, float maxDistance, int layer) const;
    // Trigger entries since the last step: onTriggerEnter on both objects, once per start of overlap,
    // each call under engine's failure rule.
    void detectTriggers(Engine& engine);

    void add(Collider* c);
    void remove(Collider* c);
    size_t colliderCount() const { return colliders_.size(); }

    static bool overlap(const Collider::Box& a, const Collider::Box& b);
    static std::optional<float> intersect(const Ray& ray, const Collider::Box& box);

  private:
    friend class Collider;
    static bool usable(const Collider* c);
    // Nearest hit among the colliders whose object's layer passes wanted.
    template <class Wanted>
    std::optional<RaycastHit> cast(const Ray& ray, float maxDistance, Wanted wanted) const;
    static Collider::Shape shapeOf(const Collider::Box& box);
    static std::optional<float> hitShape(const Ray& ray, const Collider::Shape& shape);

  public:
    struct RayAxes;

  private:
    static bool mayHit(const RayAxes& ray, const Collider::Shape& shape);
    std::vector<Collider*> colliders_;
    std::vector<Collider*> live_;           // scratch of detectTriggers
    std::vector<uint32_t> triggerAt_;       // scratch: indices of the triggers in live_
    std::unordered_set<uint64_t> touching_; // pairs of collider ids overlapping at the last step
    std::unordered_set<uint64_t> scratch_;
    uint32_t nextId_ = 1; // ids of this world's colliders, for the pairs above
};

} // namespace platform
