// 3-D box colliders on oriented boxes taken from their object's transform, ray casts returning the
// nearest hit, and trigger-entry detection for pairs that begin to overlap.
#pragma once

#include "platform/core/Camera.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace platform {

class Physics;

class Collider : public Component {
  public:
    // The box in the object's own space: its centre and its full size along each axis.
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    // Through setters, so that ray casts learn of the change without asking every box each cast.
    void setCenter(Vec3 c);
    void setSize(Vec3 s);
    bool isTrigger = false;

    // The box in world space: centre and the three half-axes (scaled by the transform).
    struct Box {
        Vec3 center;
        Vec3 axis[3];
    };
    // Throws MissingObject once the collider is detached.
    Box worldBox() const;

    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center_(o.center_), size_(o.size_) {}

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
    };
    const Shape& shape() const { return shapeAt(object().transform()); }
    // Inline: it is mostly still valid.
    const Shape& shapeAt(const Transform& own) const {
        if (shapeValid_ && shapeVersion_ == own.worldVersion()) return shape_;
        return refreshShape(own);
    }
    const Shape& refreshShape(const Transform& own) const;
    void shapeChanged();

    Vec3 center_{};
    Vec3 size_{1, 1, 1};
    Physics* world_ = nullptr; // the physics world it joined, until it leaves
    uint32_t id_ = 0;
    uint32_t slot_ = 0; // its place in the world's lists
    mutable Shape shape_;
    mutable bool shapeValid_ = false;
    mutable uint32_t shapeVersion_ = 0;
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
    // A transform a collider stands on has moved (its world matrix may have changed).
    void noteMoved() { stale_ = true; }

    static bool overlap(const Collider::Box& a, const Collider::Box& b);
    static std::optional<float> intersect(const Ray& ray, const Collider::Box& box);

  private:
    friend class Collider;
    static bool usable(const Collider* c);
    // Nearest hit among the colliders whose object's layer passes wanted.
    template <class Wanted>
    std::optional<RaycastHit> cast(const Ray& ray, float maxDistance, Wanted wanted) const;
    static Collider::Shape shapeOf(const Collider::Box& box);
    static void settleReach(Collider::Shape& shape);
    // The axes of the shape of half sizes `half` on a transform that only moves; false otherwise.
    static bool plainShape(const Transform& t, Vec3 half, Collider::Shape& shape);
    static void plainAxes(Vec3 half, Collider::Shape& shape);
    static std::optional<float> hitShape(const Ray& ray, const Collider::Shape& shape);

  public:
    struct RayAxes;

  private:
    // Brings every box's packed bounds up to date after a move or a change of box. The full shape
    // of a box that only moved is left for the casts that come near it.
    void refresh() const;
    const Collider::Shape& nearShape(size_t slot, const Collider& c, const Transform& t) const;
    // Lists in hits_ the slots of the boxes whose quick test the ray passes; returns how many.
    size_t quickTests(const RayAxes& ray) const;
    // A collider's centre or size changed: its bounds are made afresh at the next cast.
    void noteChanged(uint32_t slot) {
        slots_[slot].ready = false;
        stale_ = true;
    }
    std::vector<Collider*> colliders_;
    // What a refresh reads of each collider, by slot, packed so that it need not visit the
    // colliders whose box has not changed.
    struct Slot {
        const Transform* transform = nullptr;
        uint32_t version = 0; // the transform's world version the bounds were made at
        bool ready = false;   // bounds made since the collider's centre or size last changed
        bool plain = false;   // centre finite and half sizes that the quick path may take as they are
        Vec3 centre{}, half{};
    };
    mutable std::vector<Slot> slots_;
    // The quick-test bounds of every collider by slot, eight boxes to a block (their low x, y, z,
    // then their high x, y, z, eight side by side), so four or eight are tested at once: a cast reads these
    // alone for the boxes far from the ray.
    static constexpr size_t kLanes = 8, kBlock = 6 * kLanes;
    static size_t quickTestsWide(const float* bounds, size_t n, const RayAxes& ray, uint32_t* hits);
    [[gnu::always_inline]] void storeBounds(size_t slot, Vec3 centre, Vec3 reach) const;
    mutable std::vector<float> bounds_;
    mutable std::vector<uint32_t> hits_;    // scratch of a cast: slots that pass the quick test, and spares
    mutable bool stale_ = false;            // a box may have moved or changed since the last refresh
    std::vector<Collider*> live_;           // scratch of detectTriggers
    std::vector<uint32_t> triggerAt_;       // scratch: indices of the triggers in live_
    std::unordered_set<uint64_t> touching_; // pairs of collider ids overlapping at the last step
    std::unordered_set<uint64_t> scratch_;
    uint32_t nextId_ = 1; // ids of this world's colliders, for the pairs above
};

} // namespace platform
