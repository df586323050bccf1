// Scene objects, their transforms and components, and the checked handles that game code keeps.
// Objects are owned by the Engine; everything else holds handles that read empty once the object is
// destroyed. Components are shared-owned so that a callback may outlive the component's removal.
#pragma once

#include "platform/core/Errors.h"
#include "platform/core/Math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Engine;
class Object;
class Collider;

namespace internal {
// The one way in to the object model's bookkeeping for the engine's own files (defined in
// platform/core/internal/EngineState.h, which only they include).
struct ObjectModel;
} // namespace internal

namespace internal {
// The generation a handle compares with once it has nothing to point at: no object ever has it.
inline constexpr uint32_t kNoGeneration = ~uint32_t(0);
} // namespace internal

// Handle to an object. Empty when default-made, when a lookup found nothing, or once the object is
// destroyed. Dereferencing an empty handle throws MissingObject naming what was missing.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(Object* object); // NOLINT: handles are made from objects freely
    // An empty handle that remembers what could not be found, for the error message.
    static ObjectRef missing(std::string what);

    // True while the object exists and has not been destroyed.
    explicit operator bool() const { return get() != nullptr; }
    // The object, or nullptr when the handle is empty.
    Object* get() const { return *generation_ == expected_ ? object_ : nullptr; }
    // The object; throws MissingObject when the handle is empty.
    Object& operator*() const { return checked(); }
    Object* operator->() const { return &checked(); }
    Object& checked() const;
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    // What an empty handle stands for ("no active object named "X"").
    std::string describe() const;

  private:
    // The object's generation cell (never freed, see Object) holds `expected_` while the object is
    // alive, so a check reads neither the object nor any shared count. What was missing is kept
    // apart and only by empty handles, so a found object costs no string.
    Object* object_ = nullptr;
    const uint32_t* generation_ = &internal::kNoGeneration;
    uint32_t expected_ = 0;
    std::shared_ptr<const std::string> missing_;
};

// Base of every component. Hooks are called by the engine only while the component is enabled, its
// object active in the hierarchy, and after onActivate has run.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;

    // The object the component is attached to; throws MissingObject once it is detached.
    Object& object() const;
    // True while attached to a live object: a plainly constructed component never passes.
    bool isLive() const;
    bool enabled() const { return enabled_; }
    // Enabling a component for the first time on an active object schedules its onActivate.
    void setEnabled(bool on);
    // Registered type name ("Drag", "Sprite"); "?" for unregistered types.
    std::string_view typeName() const;
    Engine& engine() const;

    // Shared handle to this component for callbacks that must keep it alive.
    template <class T> std::shared_ptr<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }

    // A new T, noting which of onFrame, onPhysicsStep and onPointerDown T overrides: the engine never
    // calls the first two otherwise, and a press goes past a component without the third. Object::add and the
    // Registry make components this way; a component made otherwise gets both hooks called.
    template <class T, class... A> static std::shared_ptr<T> make(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        Component& base = *c;
        base.hasFrameHook_ = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
        base.hasPhysicsHook_ = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
        base.hasPointerDownHook_ = !std::is_same_v<decltype(&T::onPointerDown), void (Component::*)()>;
        return c;
    }

    virtual void onActivate() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onPointerDown() {}
    // False when the type does not override onPointerDown: a press on the object reaches nothing
    // here (a picture's box). Components made otherwise than by make() count as taking presses.
    bool takesPresses() const { return hasPointerDownHook_; }
    // Asked right after onPointerDown: true when that press did nothing for this component's task,
    // so it goes on to the reaction layer as if nothing had taken it.
    virtual bool passedPress() const { return false; }
    // Every frame after the press while the pointer that pressed the object stays down.
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // Called when the component is detached (removed or its object destroyed).
    virtual void onDetach() {}

  protected:
    Component() = default;
    // Copies (made with their object) keep the settings and the enabled flag, not the attachment.
    Component(const Component& o) : std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

    // The object it is attached to while that object exists, live or destroyed this frame; nullptr
    // when detached. For the engine's own sweeps, which check liveness themselves.
    Object* attachedObject() const { return ownerExists() ? ownerObject_ : nullptr; }

  private:
    friend struct internal::ObjectModel;
    // The owner's generation cell (see Object): `ownerGeneration_` while it is alive, one more once
    // it is destroyed, anything else once it is freed or when there is no owner.
    bool ownerAlive() const { return *ownerCell_ == ownerGeneration_; }
    bool ownerExists() const { return *ownerCell_ - ownerGeneration_ <= 1; }
    Object* ownerObject_ = nullptr;
    const uint32_t* ownerCell_ = &internal::kNoGeneration;
    uint32_t ownerGeneration_ = 0;
    bool enabled_ = true;
    bool activated_ = false;
    bool activationQueued_ = false;
    bool removing_ = false;
    bool hasFrameHook_ = true; // false: the type does not override the hook
    bool hasPhysicsHook_ = true;
    bool hasPointerDownHook_ = true;
};

// Handle to a component of type T. Dereferencing an empty handle throws MissingComponent.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(const std::shared_ptr<T>& p) : p_(p) {} // NOLINT
    T* get() const {
        auto s = p_.lock();
        return s && s->isLive() ? s.get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    T& checked() const {
        if (T* t = get()) return *t;
        throw MissingComponent("component handle is empty");
    }

  private:
    std::weak_ptr<T> p_;
};

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEuler() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalEuler(Vec3 degrees);
    void setLocalScale(Vec3 s);

    // World position, rotation (Euler degrees) and scale as seen through the parents.
    Vec3 position() const;
    void setPosition(Vec3 world);
    // With no rotated parent this is the local Euler angles as set (not wrapped).
    Vec3 euler() const;
    void setEuler(Vec3 world);
    Quat rotation() const;
    Vec3 lossyScale() const;
    // Turns by the given degrees about the object's own axes (z, then x, then y).
    void rotateLocal(Vec3 degrees);

    const Mat4& worldMatrix() const;
    // True when the world matrix only moves (no turn, no scale); brings the matrix up to date.
    bool worldOnlyMoves() const {
        worldMatrix();
        return worldPlain_;
    }
    // Where the world matrix puts the origin when that matrix only moves, worked out without
    // making the matrix when it is out of date (writers of many moved boxes a frame need no more);
    // false when it may turn or scale, or a translation is not finite.
    bool movedOnly(Vec3& at) const;
    // Raised whenever the world matrix may have changed: a cache of something derived from it is
    // good while this stays the same.
    uint32_t worldVersion() const { return worldVersion_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Re-parents (nullptr: the scene root). keepWorld keeps world position, rotation and scale.
    void setParent(Object* parent, bool keepWorld = true);

    // True when a position write only stores and raises flags: no children to tell and no collider
    // watching. Writers of many transforms a frame (tweens) keep their loops free of calls with it.
    bool movesAlone() const { return !hasChildren_ && !watchers_; }

    // Raised when position, rotation or scale really changes (also through a parent); game code
    // reads and clears it.
    bool hasChanged() const { return changed_; }
    void clearChanged() { changed_ = false; }

  private:
    friend struct internal::ObjectModel;
    friend class Physics; // counts the colliders on it
    void markDirty();
    void markChildrenDirty();
    const Mat4& recomputeWorld() const;
    void setPositionUnder(const Mat4& parentWorld, Vec3 world);
    void invalidateWorld() {
        worldDirty_ = true;
        ++worldVersion_;
        if (watchers_) noteWatchedMove();
    }
    void noteWatchedMove();
    bool parentsUnrotated() const;
    // Its own values only move it: turned by +0 about every axis (-0 goes the general way, which
    // keeps the signs of its zeros), scaled by exactly 1, at a finite place. Compared bit for bit.
    bool movesItselfOnly() const {
        constexpr uint32_t kOne = 0x3f800000;
        auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
        Vec3 e = localEuler_, s = localScale_, p = localPosition_;
        return (bits(e.x) | bits(e.y) | bits(e.z) | (bits(s.x) ^ kOne) | (bits(s.y) ^ kOne) |
                (bits(s.z) ^ kOne)) == 0 &&
               std::isfinite(p.x + p.y + p.z);
    }

    // Laid out for the per-frame writers (tweens, followers): what a write touches comes first and,
    // with the object's own flags, fills the object's first cache line.
    Object* parent_ = nullptr;
    Vec3 localPosition_{};
    bool changed_ = false;
    mutable bool worldDirty_ = true;
    mutable bool worldPlain_ = false; // the world matrix only moves (no turn, no scale)
    bool hasChildren_ = false;        // asked after every write
    uint32_t worldVersion_ = 0;       // raised whenever the world matrix may have changed
    uint16_t watchers_ = 0;           // colliders on it: a move tells their physics world
    std::vector<Object*> children_;
    Object& owner_;
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
};

// Aligned so that its first cache line holds all that a transform write and a liveness check read.
//
// Every object takes a generation cell from a process-wide table while it exists. The cell holds
// the object's generation while it is alive, one more once it is destroyed and two more once it is
// freed, when a later object may take the cell. Handles keep the cell's address and the generation,
// so checking one reads a word that is never freed, even after its engine is gone.
class alignas(64) Object {
  public:
    Object(Engine& engine, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating an object schedules onActivate of its enabled components not yet activated.
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Component of type T (or derived); throws MissingComponent naming the object and the type. A
    // component whose removal is asked for is still found until the end of the frame.
    template <class T> T& get() const {
        if (T* t = tryGet<T>()) return *t;
        throw MissingComponent("object \"" + name_ + "\" has no " + std::string(typeNameOf(typeid(T))));
    }
    template <class T> T* tryGet() const {
        for (auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> Ref<T> ref() const {
        for (auto& c : components_)
            if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
        return {};
    }
    template <class T, class... A> T& add(A&&... args) {
        auto c = Component::make<T>(std::forward<A>(args)...);
        T& r = *c;
        addComponent(std::move(c));
        return r;
    }
    void addComponent(std::shared_ptr<Component> c);
    // Detaches the component at the end of the frame; it gets no hooks from now on.
    void removeComponent(Component& c);
    // Removes the component of type T (see removeComponent); throws MissingComponent when none.
    template <class T> void remove() { removeComponent(get<T>()); }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    Component* componentByType(std::string_view typeName) const;

    // "Parent/Child" from the scene root.
    std::string path() const;
    Engine& engine() const { return engine_; }
    // True once destruction has been requested or done.
    bool destroyed() const { return destroyRequested_; }
    // False once the object is destroyed (at the end of the frame of the request): handles to it
    // read empty from then on.
    bool alive() const { return !dead_; }
    bool keptAcrossLoads() const { return kept_; }

    // The name the engine's registry gives a C++ type; "?" for unregistered types.
    std::string_view typeNameOf(const std::type_info& t) const;

    // Weak owner of the object as the engine holds it (empty for an object it does not hold).
    std::weak_ptr<Object> weak_from_this() { return self_; }
    std::weak_ptr<const Object> weak_from_this() const { return self_; }

  private:
    friend struct internal::ObjectModel;
    friend class ObjectRef;
    // Laid out so that a liveness check, making a handle and a transform write touch the first cache
    // line alone.
    Engine& engine_;
    uint32_t* generationCell_;
    uint32_t generation_;
    bool active_ = true;
    bool dead_ = false;
    bool destroyRequested_ = false;
    bool kept_ = false;
    bool inFrameWalk_ = false; // in the engine's walks of objects with hooks to call
    bool inPhysicsWalk_ = false;
    Transform transform_{*this};
    int layer_ = 0;
    std::vector<std::shared_ptr<Component>> components_;
    uint64_t serial_ = 0; // creation order, for the engine's hook list
    std::string name_;
    std::string tag_ = "Untagged";
    int sceneFile_ = -1;    // scene file that made it (for keep-across-loads)
    std::string scenePath_; // its path in that file
    std::weak_ptr<Object> self_;
};

// The checks below run for every handle use and every hook call, so they are inline and lock-free.

inline ObjectRef::ObjectRef(Object* object) {
    if (object) object_ = object, generation_ = object->generationCell_, expected_ = object->generation_;
}

inline Object& Component::object() const {
    if (!ownerAlive()) throw MissingObject("component is not attached to an object");
    return *ownerObject_;
}

inline bool Component::isLive() const {
    return !removing_ && ownerAlive();
}

// Transform writes are what tweens and followers do to thousands of objects a frame.

[[gnu::always_inline]] inline void Transform::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    changed_ = true;
    invalidateWorld();
    if (hasChildren_) markChildrenDirty();
}

inline const Mat4& Transform::worldMatrix() const {
    return worldDirty_ ? recomputeWorld() : world_;
}

inline bool Transform::movedOnly(Vec3& at) const {
    if (!worldDirty_) {
        at = {world_.m[12], world_.m[13], world_.m[14]};
        return worldPlain_ && std::isfinite(at.x + at.y + at.z);
    }
    if (!movesItselfOnly()) return false;
    at = localPosition_;
    if (!parent_) return true;
    const Transform& pt = parent_->transform();
    const float* m = pt.worldMatrix().m;
    if (!pt.worldPlain_ || !std::isfinite(m[12] + m[13] + m[14])) return false;
    at = {at.x + m[12], at.y + m[13], at.z + m[14]};
    return true;
}

inline Vec3 Transform::position() const {
    const Mat4& m = worldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

[[gnu::always_inline]] inline void Transform::setPosition(Vec3 world) {
    if (!parent_) return setLocalPosition(world);
    const Transform& pt = parent_->transform();
    const Mat4& pm = pt.worldMatrix();
    // Under a parent that only moves, the local position is a plain difference.
    if (pt.worldPlain_) return setLocalPosition({world.x - pm.m[12], world.y - pm.m[13], world.z - pm.m[14]});
    setPositionUnder(pm, world);
}

inline bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->transform_.parent())
        if (!o->active_) return false;
    return !dead_;
}

} // namespace platform
