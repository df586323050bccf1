// The engine: owns every object of the loaded scenes, runs one frame at a time in a fixed order
// (activations, physics steps, pointer dispatch, per-frame hooks, facilities, end-of-frame work,
// scene load) and guards every callback with the failure rule. Knows nothing of the game.
#pragma once

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/services/App.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

// A facility advanced once a frame after the per-frame hooks (routines, tweens, animators,
// particles), in the order the systems were added.
class System {
  public:
    virtual ~System() = default;
    virtual void advance(double dt) = 0;
    // Called after the objects of an unloaded scene are gone.
    virtual void onSceneUnloaded() {}
};

// A validated scene, ready to be built without failing.
struct PreparedScene {
    virtual ~PreparedScene() = default;
};

// Turns a build index into objects. prepare() validates everything and touches nothing (throws
// ContentError); build() makes the objects and cannot fail.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<PreparedScene> prepare(int index) = 0;
    virtual void build(Engine& engine, int index, PreparedScene& scene) = 0;
};

// Finds the object an overlay (canvas) point lies on; installed by the overlay facility.
using OverlayHitTest = std::function<Object*(float screenX, float screenY)>;

class Engine {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kPhysicsStep = 0.02;
    // Frames a delay of that many seconds lasts, the rule of every delayed facility: a delay
    // started during frame f completes in frame f + round(seconds x 60). Negative or not finite:
    // 0; capped far beyond any run, so no sum with it overflows.
    static uint64_t delayFrames(double seconds);

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (the last one made and not yet gone); throws MissingObject if none.
    static Engine& current();

    // --- objects ---
    // A new empty object in the current scene, under parent (nullptr: the scene root).
    ObjectRef create(std::string name, Object* parent = nullptr);
    // A copy of original with its children and components at a world position and rotation, made a
    // child of parent keeping that world placement. Throws MissingObject for an empty original.
    ObjectRef instantiate(const ObjectRef& original, Vec3 worldPosition, Vec3 worldEuler = {},
                          Object* parent = nullptr);
    // First active object with exactly this name (earliest made first); an empty handle naming the
    // lookup when there is none.
    ObjectRef find(std::string_view name) const;
    ObjectRef findWithTag(std::string_view tag) const;
    // Object at "A/B/C" from the scene root, active or not; empty when there is none.
    ObjectRef findPath(std::string_view path) const;
    // Destruction at the end of this frame (delay 0) or at the end of frame f + delayFrames(delay)
    // when asked during frame f. An empty handle does nothing.
    void destroy(const ObjectRef& object, double delay = 0);
    // The object (a root, or it becomes one) survives scene loads.
    void keepAcrossLoads(Object& object);
    // The live roots kept across loads, in the order they were kept.
    std::vector<Object*> keptRoots() const;
    // Every object of the loaded scenes, active or not, in creation order.
    template <class F> void forEachObject(F&& f) const {
        for (auto& o : objects_)
            if (!o->dead_) f(*o);
    }
    std::vector<Object*> roots() const;
    size_t objectCount() const { return objects_.size(); }

    // --- scenes ---
    void setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* sceneSource() const { return source_.get(); }
    // Loads build index at the end of the current frame. The last request of a frame wins.
    void loadScene(int index) { pendingScene_ = index; }
    // Loads at once (start-up and tests). Throws ContentError for a bad scene file.
    void loadSceneNow(int index);
    int sceneIndex() const { return scene_; }
    // Set when a scene load during play failed; the runner stops with this message.
    const std::string& fatalError() const { return fatal_; }

    // --- time and loop ---
    double time() const { return time_; }
    uint64_t frame() const { return frame_; }
    // Runs one whole frame with this input.
    void tick(const Input& input);
    const Input& input() const { return input_; }
    // World point of the pointer at screen depth 0.
    Vec3 pointerWorld() const { return camera_.screenToWorld({input_.x, input_.y, 0}); }
    // The object the pointer would press now: overlay first, then the nearest collider.
    Object* hitTest(float screenX, float screenY) const;
    void setOverlayHitTest(OverlayHitTest f) { overlayHit_ = std::move(f); }
    Object* pressedObject() const { return pressed_.get(); }

    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    Physics& physics() { return physics_; }
    Log& log() { return log_; }
    App& app() { return app_; }
    // The run's random choices, all from one seeded generator (--seed, default 1).
    Random& random() { return random_; }
    uint32_t seed() const { return random_.seed(); }
    void setSeed(uint32_t seed) { random_.reseed(seed); }

    // --- facilities ---
    template <class S> S& system() {
        auto it = systemIndex_.find(typeid(S));
        if (it == systemIndex_.end()) throw MissingComponent("facility not installed");
        return static_cast<S&>(*it->second);
    }
    template <class S> S* trySystem() {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }
    template <class S, class... A> S& addSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& r = *s;
        systemIndex_[typeid(S)] = s.get();
        systems_.push_back(std::move(s));
        return r;
    }

    // Runs f under the failure rule: MissingObject, MissingComponent and any std::exception are
    // logged as "error: <what>" and the caller goes on.
    template <class F> void guard(F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            logError(e.what());
        } catch (...) {
            logError("unknown failure");
        }
    }
    void logError(std::string_view what);

    // --- used by scene loading ---
    // Records which scene file and path made an object, so a kept object is not made twice.
    void markSceneOrigin(Object& o, int file, std::string path);
    // True when an object made from that file and path is still kept from an earlier load.
    bool keptFromScene(int file, std::string_view path) const;

    // --- used by Object and Component ---
    void queueActivation(Component& c);
    void queueRemoval(Component& c);
    void onRenamed(Object& o, const std::string& oldName);

  private:
    struct Delayed {
        uint64_t dueFrame;
        std::weak_ptr<Object> object;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct NameEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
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
    // The objects one hook is called on: those with an activated component that may have that hook
    // (a component whose base hook has run has none), in creation order. Changes only in
    // runActivations, compact and after its own walk, never during one.
    struct HookWalk {
        HookWalk(bool Object::*m, bool Component::*l) : member(m), lacks(l) {}
        bool Object::*member;   // the object's flag of being in this walk
        bool Component::*lacks; // the component's flag of lacking the hook
        std::vector<Object*> objects;
        std::vector<Object*> spent; // scratch: objects left with nothing to call
        bool unsorted = false;
    };
    template <class F> void walkHooks(HookWalk& walk, F&& f);
    void join(HookWalk& walk, Object& o);

    std::vector<std::shared_ptr<Object>> objects_;
    HookWalk frameWalk_{&Object::inFrameWalk_, &Component::lacksFrameHook_};
    HookWalk physicsWalk_{&Object::inPhysicsWalk_, &Component::lacksPhysicsHook_};
    uint64_t nextSerial_ = 0;
    std::unordered_map<std::string, std::vector<Object*>, NameHash, NameEq> byName_;
    std::vector<std::weak_ptr<Component>> activations_;
    std::vector<std::weak_ptr<Component>> removals_;
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    std::vector<Delayed> delayed_;
    std::vector<std::weak_ptr<Object>> kept_; // few: loads look kept objects up here, not among all
    std::vector<std::shared_ptr<Component>> hookScratch_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    std::unique_ptr<SceneSource> source_;
    OverlayHitTest overlayHit_;
    ObjectRef pressed_;
    Input input_;
    Camera camera_;
    Physics physics_;
    Log log_;
    App app_;
    Random random_;
    double time_ = 0;
    double physicsClock_ = 0;
    uint64_t frame_ = 0;
    int scene_ = -1;
    int pendingScene_ = -1;
    std::string fatal_;
    bool objectsDying_ = false;
};

// Debug log line through the running engine.
void debugLog(std::string_view text);

} // namespace platform
