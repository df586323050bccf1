// The engine: owns every object of the loaded scenes, runs one frame at a time in a fixed order
// (activations, physics steps, pointer dispatch, per-frame hooks, facilities, end-of-frame work,
// scene load) and guards every callback with the failure rule; holds its own registry, dump
// writers and facilities, so engines work side by side. Its machinery lives in a private state
// (internal/EngineState.h). Knows nothing of the game.
#pragma once

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/NameIndex.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/services/App.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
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

class Registry;

class Engine {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kPhysicsStep = 0.02;
    // Frames a delay of that many seconds lasts, the rule of every delayed facility: a delay
    // started during frame f completes in frame f + round(seconds x 60). Negative or not finite:
    // 0; capped far beyond any run, so no sum with it overflows.
    static uint64_t delayFrames(double seconds);

    // A new engine with the platform's components registered and its facilities installed. It is
    // not current until it runs a frame or loads a scene, or a Scope makes it so.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running a frame or loading a scene, else the one a Scope made current; throws
    // MissingObject when there is none.
    static Engine& current();
    // Makes an engine current while it lives (building a world before its first frame), then
    // restores the one current before. Scopes nest; the engine must outlive the scope.
    class Scope {
      public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Engine* previous_;
    };

    // The component types scene files and scripts of this engine may name, and its dump writers.
    Registry& registry();
    const Registry& registry() const;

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
    // Destruction at the end of this frame (delay 0) or once delay seconds of game time have passed.
    // An empty handle does nothing.
    void destroy(const ObjectRef& object, double delay = 0);
    // The object (a root, or it becomes one) survives scene loads.
    void keepAcrossLoads(Object& object);
    // The live roots kept across loads, in the order they were kept.
    std::vector<Object*> keptRoots() const;
    // Every object of the loaded scenes, active or not, in creation order; f must not destroy.
    void forEachObject(const std::function<void(Object&)>& f) const;
    std::vector<Object*> roots() const;
    // Objects held, including those destroyed this frame and not yet released.
    size_t objectCount() const;
    // Raised whenever the engine lets destroyed objects go: a pointer to an object that was alive
    // while this had its present value still points to that object, live or destroyed.
    uint64_t objectReleases() const;

    // --- scenes ---
    void setSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* sceneSource() const;
    // Loads build index at the end of the current frame. The last request of a frame wins.
    void loadScene(int index);
    // Loads at once (start-up and tests). Throws ContentError for a bad scene file.
    void loadSceneNow(int index);
    int sceneIndex() const { return scene_; }
    // Set when a scene load during play failed; the runner stops with this message.
    const std::string& fatalError() const;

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
    void setOverlayHitTest(OverlayHitTest f);
    Object* pressedObject() const;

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
    // The facility of type S; throws MissingComponent when it is not installed.
    template <class S> S& system() {
        if (S* s = trySystem<S>()) return *s;
        throw MissingComponent("facility not installed");
    }
    template <class S> S* trySystem() { return static_cast<S*>(findSystem(typeid(S))); }
    template <class S> const S* trySystem() const { return static_cast<const S*>(findSystem(typeid(S))); }
    template <class S, class... A> S& addSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& r = *s;
        addSystem(typeid(S), std::move(s));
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

    // --- used by scene sources ---
    // Records which scene file and path made an object, so a kept object is not made twice.
    void markSceneOrigin(Object& o, int file, std::string path);
    // True when an object made from that file and path is still kept from an earlier load.
    bool keptFromScene(int file, std::string_view path) const;

  private:
    friend struct internal::ObjectModel;
    // The walks, queues, indices and facilities (platform/core/internal/EngineState.h).
    struct State;

    System* findSystem(const std::type_info& type) const;
    void addSystem(const std::type_info& type, std::unique_ptr<System> system);

    std::unique_ptr<State> state_;
    Input input_;
    Camera camera_;
    Physics physics_;
    Log log_;
    App app_;
    Random random_;
    double time_ = 0;
    uint64_t frame_ = 0;
    int scene_ = -1;
};

// Debug log line through the running engine.
void debugLog(std::string_view text);

} // namespace platform
