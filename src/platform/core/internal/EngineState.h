// The engine's private machinery: the objects it owns, the name index, the walks of objects with
// hooks to call, the activation, removal and destruction queues, the facilities and the registry;
// and the one access point to the bookkeeping of objects, transforms and components. Only the
// object model's own source files include this; nothing outside platform/core may.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/NameIndex.h"
#include "platform/core/Registry.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace internal {

// What the engine and the object model read and write of each other's private state.
struct ObjectModel {
    static Engine::State& state(Engine& e) { return *e.state_; }
    static const Engine::State& state(const Engine& e) { return *e.state_; }

    // Objects
    // Marks the object destroyed: handles to it read empty from now on.
    static void kill(Object& o);
    static void setSelf(Object& o, const std::shared_ptr<Object>& self) { o.self_ = self; }
    static bool& destroyRequested(Object& o) { return o.destroyRequested_; }
    static bool& kept(Object& o) { return o.kept_; }
    // The flags of being in the engine's walks, and of a component having the hook of that walk.
    static constexpr bool Object::*inFrameWalk() { return &Object::inFrameWalk_; }
    static constexpr bool Object::*inPhysicsWalk() { return &Object::inPhysicsWalk_; }
    static constexpr bool Component::*hasFrameHook() { return &Component::hasFrameHook_; }
    static constexpr bool Component::*hasPhysicsHook() { return &Component::hasPhysicsHook_; }
    static uint64_t& serial(Object& o) { return o.serial_; }
    static int& sceneFile(Object& o) { return o.sceneFile_; }
    static std::string& scenePath(Object& o) { return o.scenePath_; }
    static std::vector<std::shared_ptr<Component>>& components(Object& o) { return o.components_; }
    static void setActiveFlag(Object& o, bool on);

    // Transforms
    static void removeChild(Transform& t, Object& child) {
        std::erase(t.children_, &child);
        t.hasChildren_ = !t.children_.empty();
    }
    static void detachFromParent(Transform& t) { t.parent_ = nullptr; }
    static void forgetFamily(Transform& t) {
        t.parent_ = nullptr;
        t.children_.clear();
        t.hasChildren_ = false;
    }
    // The local values of src, without raising the changed flag.
    static void copyLocal(Transform& to, const Transform& src) {
        to.localPosition_ = src.localPosition_;
        to.localEuler_ = src.localEuler_;
        to.localScale_ = src.localScale_;
    }

    // Components
    static void attach(Component& c, Object& o) {
        c.ownerObject_ = &o;
        c.ownerCell_ = o.generationCell_;
        c.ownerGeneration_ = o.generation_;
    }
    static bool& activated(Component& c) { return c.activated_; }
    static bool& activationQueued(Component& c) { return c.activationQueued_; }
    static bool& removing(Component& c) { return c.removing_; }
    // The object the component is attached to while that object exists, live or destroyed.
    static Object* owner(const Component& c) { return c.attachedObject(); }
    static bool ownedBy(const Component& c, const Object& o) {
        return c.ownerObject_ == &o && c.ownerExists();
    }
};

} // namespace internal

struct Engine::State {
    explicit State(Engine& e) : engine(e) {}

    struct Delayed {
        uint64_t dueFrame;
        ObjectRef object;
    };
    // The objects one hook is called on: those with an activated component whose type overrides
    // that hook, in creation order. Changes only in runActivations, compact and after its own walk,
    // never during one.
    struct HookWalk {
        HookWalk(bool Object::*m, bool Component::*h) : member(m), has(h) {}
        bool Object::*member; // the object's flag of being in this walk
        bool Component::*has; // the component's flag of having the hook
        std::vector<Object*> objects;
        std::vector<Object*> spent; // scratch: objects left with nothing to call
        bool unsorted = false;
    };

    Object& adopt(std::shared_ptr<Object> o, Object* parent);
    std::shared_ptr<Object> cloneTree(const Object& src, Object* parent);
    void runActivations();
    void physicsSteps();
    void dispatchPointer();
    void endOfFrame();
    void destroyNow(Object& o);
    void unloadScene();
    void compact();
    template <class F> void walkHooks(HookWalk& walk, F&& f);
    void join(HookWalk& walk, Object& o);

    // Called by Object and Component.
    void queueActivation(Component& c);
    void queueRemoval(Component& c);
    void onRenamed(Object& o, const std::string& oldName);

    Engine& engine;
    Registry registry;
    std::vector<std::shared_ptr<Object>> objects;
    HookWalk frameWalk{internal::ObjectModel::inFrameWalk(), internal::ObjectModel::hasFrameHook()};
    HookWalk physicsWalk{internal::ObjectModel::inPhysicsWalk(), internal::ObjectModel::hasPhysicsHook()};
    uint64_t nextSerial = 0;
    NameIndex byName;
    std::vector<std::weak_ptr<Component>> activations;
    std::vector<std::weak_ptr<Component>> removals;
    std::vector<ObjectRef> destroyQueue;
    std::vector<Delayed> delayed;
    std::vector<ObjectRef> kept; // few: loads look kept objects up here, not among all
    std::vector<std::unique_ptr<System>> systems;
    std::unordered_map<std::type_index, System*> systemIndex;
    std::unique_ptr<SceneSource> source;
    OverlayHitTest overlayHit;
    ObjectRef pressed;
    double physicsClock = 0;
    int pendingScene = -1;
    std::string fatal;
    bool objectsDying = false;
    uint64_t releases = 0; // of destroyed objects, by compact
};

inline void internal::ObjectModel::kill(Object& o) {
    o.dead_ = true;
    *o.generationCell_ = o.generation_ + 1;
    state(o.engine_).byName.forgetAnswers();
}

inline void internal::ObjectModel::setActiveFlag(Object& o, bool on) {
    o.active_ = on;
    state(o.engine_).byName.forgetAnswers();
}

} // namespace platform
