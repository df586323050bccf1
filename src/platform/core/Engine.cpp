// The frame loop, object ownership, name index, destruction and scene loading. Removal and
// destruction are always deferred to the end of the frame, so hook loops can walk the object and
// component lists by index while callbacks add to them.
#include "platform/core/Engine.h"

#include "platform/core/PlatformComponents.h"
#include "platform/core/Registry.h"
#include "platform/core/internal/EngineState.h"

#include <algorithm>
#include <cmath>

namespace platform {

using M = internal::ObjectModel;

namespace {
// The engine running a frame or loading a scene, or made current by a Scope.
Engine* g_current = nullptr;
// Slack for the rounding that builds up in physicsClock: without it, a sum a hair below one step
// would put that step off to the next frame.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

Engine::Engine() : state_(std::make_unique<State>(*this)) {
    // The log is given the addresses of these members, so it reads the current values without
    // being told of each change.
    log_.setClock(&time_, &scene_);
    registerPlatformComponents(state_->registry);
    installPlatformSystems(*this);
    // The gate's questions are one more of the run's random choices.
    app_.gate().setRandomSource([this] { return uint64_t(random_.next()) << 32 | random_.next(); });
}

Engine::~Engine() {
    // Makes this engine the current one, so detach hooks can still reach it through
    // Engine::current().
    Scope scope(*this);
    // Every onDetach runs before the first object is killed, so a hook can still look at any other
    // object.
    for (auto& o : state_->objects)
        for (auto& c : M::components(*o))
            guard([&] { c->onDetach(); });
    // An object held past its engine (by a callback's capture) keeps no pointer to the others.
    for (auto& o : state_->objects) {
        M::kill(*o);
        M::forgetFamily(o->transform());
    }
    // Objects are released before the systems, so the systems still exist while components are
    // being destroyed.
    state_->objects.clear();
    state_->systems.clear();
}

Engine& Engine::current() {
    if (!g_current) throw MissingObject("no running engine");
    return *g_current;
}

// Remembers the engine that was current before, so scopes can nest: loadSceneNow opens one inside
// tick's, and leaving it restores tick's.
Engine::Scope::Scope(Engine& engine) : previous_(g_current) {
    g_current = &engine;
}

Engine::Scope::~Scope() {
    g_current = previous_;
}

Registry& Engine::registry() {
    return state_->registry;
}

const Registry& Engine::registry() const {
    return state_->registry;
}

uint64_t Engine::delayFrames(double seconds) {
    constexpr double kMost = 1e12; // about 500 years of frames
    // Written as a negation so that NaN also gives 0. The cap below is applied before rounding,
    // because llround cannot represent an infinite or enormous count. A delay of 1.4 frames
    // becomes 1, and one under half a frame becomes 0.
    if (!(seconds > 0)) return 0;
    return uint64_t(std::llround(std::min(seconds / kFrameSeconds, kMost)));
}

void debugLog(std::string_view text) {
    Engine::current().log().write(text);
}

void Engine::logError(std::string_view what) {
    std::string line = "error: ";
    line += what;
    log_.write(line);
}

// ---------------------------------------------------------------- objects

Object& Engine::State::adopt(std::shared_ptr<Object> o, Object* parent) {
    // Every new object passes through here, created or cloned. Serials only grow, and the hook
    // walks sort by them to keep creation order.
    Object& r = *o;
    M::setSelf(r, o);
    M::serial(r) = ++nextSerial;
    objects.push_back(std::move(o));
    byName.add(r);
    if (parent) r.transform().setParent(parent, false);
    return r;
}

ObjectRef Engine::create(std::string name, Object* parent) {
    return &state_->adopt(std::make_shared<Object>(*this, std::move(name)), parent);
}

// Copies depth first, so a parent gets a lower serial than its children. The active flag and local
// transform are in place before any component is added. Names are copied unchanged; instantiate
// renames only the top object.
std::shared_ptr<Object> Engine::State::cloneTree(const Object& src, Object* parent) {
    auto o = std::make_shared<Object>(engine, src.name());
    Object& r = adopt(o, nullptr);
    r.setTag(src.tag());
    r.setLayer(src.layer());
    M::setActiveFlag(r, src.activeSelf());
    M::copyLocal(r.transform(), src.transform());
    if (parent) r.transform().setParent(parent, false);
    for (auto& c : src.components()) {
        // A component already queued for removal is left out of the copy.
        if (M::removing(*c)) continue;
        const ComponentType* t = registry.find(std::string(c->typeName()));
        // A type that is not registered, or has no clone function, costs the copy only that
        // component: it is logged and the rest of the tree is still copied.
        if (!t || !t->clone) {
            engine.logError("cannot copy component " + std::string(c->typeName()) + " of \"" + src.name() +
                            "\"");
            continue;
        }
        r.addComponent(t->clone(*c));
    }
    for (Object* child : src.transform().children())
        cloneTree(*child, &r);
    return o;
}

ObjectRef Engine::instantiate(const ObjectRef& original, Vec3 worldPosition, Vec3 worldEuler,
                              Object* parent) {
    Object& src = original.checked();
    auto copy = state_->cloneTree(src, nullptr);
    copy->setName(src.name() + "(Clone)");
    // The copy has no parent yet, so its local values are its world values. This is why the parent
    // is attached only afterwards.
    copy->transform().setLocalPosition(worldPosition);
    copy->transform().setLocalEuler(worldEuler);
    if (parent) copy->transform().setParent(parent, true);
    return copy.get();
}

uint64_t Engine::objectReleases() const {
    // Counts the clean-ups that released objects, not the objects: ten destroyed in one frame add
    // 1.
    return state_->releases;
}

namespace {
// Kept out of the lookups, which mostly find what they look for.
[[gnu::cold, gnu::noinline]] ObjectRef notFound(const char* what, std::string_view name) {
    return ObjectRef::missing(std::string(what) + " \"" + std::string(name) + "\"");
}
} // namespace

ObjectRef Engine::find(std::string_view name) const {
    if (Object* o = state_->byName.findActive(name)) [[likely]]
        return o;
    return notFound("no active object named", name);
}

ObjectRef Engine::findWithTag(std::string_view tag) const {
    // The list stays in creation order, so among several matches the oldest object wins.
    for (auto& o : state_->objects)
        if (o->alive() && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return ObjectRef::missing("no active object tagged \"" + std::string(tag) + "\"");
}

ObjectRef Engine::findPath(std::string_view path) const {
    // For "A/B/C", first is "A" and rest is "B/C". Inactive objects are found too, unlike in find.
    std::string_view first = path.substr(0, path.find('/'));
    // The size test is needed because, for a path without a slash, first.size() + 1 lies past the
    // end and substr would throw.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    const std::vector<Object*>& named = state_->byName.objects(first);
    if (!named.empty())
        for (Object* root : named) {
            // Several roots may share the name, so each is tried until one holds the full path.
            if (!root->alive() || root->transform().parent()) continue;
            Object* at = root;
            std::string_view remaining = rest;
            while (at && !remaining.empty()) {
                std::string_view part = remaining.substr(0, remaining.find('/'));
                remaining =
                    part.size() < remaining.size() ? remaining.substr(part.size() + 1) : std::string_view{};
                // The first living child with the name is taken and its siblings are not tried
                // again, so a path that fails below it fails for this root.
                Object* next = nullptr;
                for (Object* c : at->transform().children())
                    if (c->alive() && c->name() == part) {
                        next = c;
                        break;
                    }
                at = next;
            }
            if (at) return at;
        }
    return ObjectRef::missing("no object at \"" + std::string(path) + "\"");
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> r;
    for (auto& o : state_->objects)
        if (o->alive() && !o->transform().parent()) r.push_back(o.get());
    return r;
}

void Engine::forEachObject(const std::function<void(Object&)>& f) const {
    // f must not create objects: adding to the list would invalidate the iterators of this loop.
    for (auto& o : state_->objects)
        if (o->alive()) f(*o);
}

size_t Engine::objectCount() const {
    // Includes destroyed objects until compact takes them out of the list.
    return state_->objects.size();
}

void Engine::destroy(const ObjectRef& ref, double delay) {
    Object* o = ref.get();
    if (!o) return;
    // Without a delay the object is marked at once but goes only at the end of the frame. A
    // delayed one stays unmarked until it is due. Asking twice does no harm, since destroyNow
    // ignores an object that is no longer alive.
    if (delay <= 0) {
        M::destroyRequested(*o) = true;
        state_->destroyQueue.push_back(o);
    } else {
        state_->delayed.push_back({frame_ + delayFrames(delay), o});
    }
}

void Engine::keepAcrossLoads(Object& o) {
    // unloadScene spares only roots that carry the kept flag, so an object under a parent has to
    // leave it first or it would go down with it.
    if (o.transform().parent()) o.transform().setParent(nullptr, true);
    // The flag is tested before it is set, which keeps a repeated call from listing the object
    // twice.
    if (!M::kept(o)) state_->kept.push_back(&o);
    M::kept(o) = true;
}

std::vector<Object*> Engine::keptRoots() const {
    std::vector<Object*> r;
    for (auto& k : state_->kept)
        if (Object* o = k.get()) r.push_back(o);
    return r;
}

void Engine::State::onRenamed(Object& o, const std::string& oldName) {
    byName.remove(o, oldName);
    byName.add(o);
}

void Engine::State::destroyNow(Object& o) {
    // An object can be reached by several requests, or as the child of one destroyed just before;
    // only the first counts.
    if (!o.alive()) return;
    // Worked on as a local list because each child removes itself from its parent's children as it
    // goes. Children go first, so their onDetach runs while the parent is still alive.
    auto children = o.transform().children();
    for (Object* c : children)
        destroyNow(*c);
    for (auto& c : M::components(o))
        engine.guard([&] { c->onDetach(); });
    if (Object* p = o.transform().parent()) {
        M::removeChild(p->transform(), o);
        M::detachFromParent(o.transform());
    }
    M::destroyRequested(o) = true;
    M::kill(o);
    if (pressed.get() == &o) pressed = {};
    // The object stays in the engine's lists until compact sees this flag, so loops running now
    // keep their indexes.
    objectsDying = true;
}

// ---------------------------------------------------------------- scenes

void Engine::setSceneSource(std::unique_ptr<SceneSource> source) {
    state_->source = std::move(source);
}

SceneSource* Engine::sceneSource() const {
    return state_->source.get();
}

void Engine::loadScene(int index) {
    // Only a note for endOfFrame: the last request in a frame wins, and a negative index loads
    // nothing.
    state_->pendingScene = index;
}

const std::string& Engine::fatalError() const {
    return state_->fatal;
}

void Engine::markSceneOrigin(Object& o, int file, std::string path) {
    M::sceneFile(o) = file;
    M::scenePath(o) = std::move(path);
}

bool Engine::keptFromScene(int file, std::string_view path) const {
    for (auto& k : state_->kept)
        if (Object* o = k.get(); o && M::sceneFile(*o) == file && M::scenePath(*o) == path) return true;
    return false;
}

void Engine::State::unloadScene() {
    // roots() returns its own list, so destroying while walking it is fine. Each root takes its
    // whole subtree along.
    for (Object* root : engine.roots())
        if (!M::kept(*root)) destroyNow(*root);
    std::erase_if(kept, [](const ObjectRef& k) { return !k; });
    // Delayed destructions of kept objects survive the load; only entries whose object is gone are
    // dropped.
    std::erase_if(delayed, [](const Delayed& d) { return !d.object; });
    // Done before the systems are told, so their onSceneUnloaded finds only surviving objects in
    // the lists.
    compact();
    for (auto& s : systems)
        s->onSceneUnloaded();
}

void Engine::loadSceneNow(int index) {
    Scope scope(*this);
    auto& source = state_->source;
    if (!source) throw ContentError("no scene source installed");
    // Prepared before anything is unloaded: if this throws, the old scene and its index are
    // untouched. An exception from build comes too late for that, as the old scene is already
    // gone.
    auto prepared = source->prepare(index);
    state_->unloadScene();
    scene_ = index;
    source->build(*this, index, *prepared);
}

// ---------------------------------------------------------------- frame

void Engine::State::queueActivation(Component& c) {
    // The two flags keep a component from being queued twice and from being activated a second
    // time.
    if (M::activated(c) || M::activationQueued(c)) return;
    M::activationQueued(c) = true;
    activations.push_back(c.weak_from_this());
}

void Engine::State::queueRemoval(Component& c) {
    removals.push_back(c.weak_from_this());
}

void Engine::State::runActivations() {
    // Walked by index because onActivate may queue further components, which then activate in this
    // same pass.
    for (size_t i = 0; i < activations.size(); ++i) {
        auto c = activations[i].lock();
        if (!c) continue;
        // Cleared before the checks, so a component that is disabled or on an inactive object now
        // can be queued again later.
        M::activationQueued(*c) = false;
        if (M::activated(*c) || !c->enabled() || !c->isLive() || !c->object().activeInHierarchy()) continue;
        // Set before the hook runs, so queueActivation refuses the component if its own onActivate
        // leads there.
        M::activated(*c) = true;
        join(frameWalk, c->object());
        join(physicsWalk, c->object());
        engine.guard([&] { c->onActivate(); });
    }
    activations.clear();
    // Sorted once after all activations rather than at every join.
    for (HookWalk* w : {&frameWalk, &physicsWalk})
        if (w->unsorted) {
            std::sort(w->objects.begin(), w->objects.end(),
                      [](Object* a, Object* b) { return M::serial(*a) < M::serial(*b); });
            w->unsorted = false;
        }
}

void Engine::State::join(HookWalk& w, Object& o) {
    if (o.*w.member) return;
    // Objects join both walks whether or not the component has the hook; walkHooks drops those
    // with nothing to call. With serials 3 and 9 in the list, an object with serial 5 sets
    // unsorted, while one with serial 12 does not.
    o.*w.member = true;
    // Mostly new objects, which come last; an older object's new component needs a sort.
    if (!w.objects.empty() && M::serial(*w.objects.back()) > M::serial(o)) w.unsorted = true;
    w.objects.push_back(&o);
}

// Visits, in creation order, what the old walk over every object visited: the objects outside the
// walk have no activated component with this hook. An object found with nothing left to call
// leaves the walk afterwards, and joins again when a component of it activates.
template <class F> void Engine::State::walkHooks(HookWalk& w, F&& f) {
    // The count is fixed, so objects appended during the walk wait for the next one. Inactive
    // objects are passed over before callable is worked out and therefore keep their place.
    size_t n = w.objects.size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = w.objects[i];
        if (!o->alive() || !o->activeInHierarchy()) continue;
        bool callable = false;
        auto& components = M::components(*o);
        for (size_t j = 0; j < components.size(); ++j) {
            Component* c = components[j].get();
            // A component that is disabled or not yet activated still counts as live here, so its
            // object stays in the walk and the component is called once it is ready.
            bool live = !M::removing(*c) && c->*w.has;
            if (live && c->enabled() && M::activated(*c)) f(*c);
            callable = callable || live;
        }
        if (!callable) w.spent.push_back(o);
    }
    if (w.spent.empty()) return;
    // Clearing the flags first lets a single pass over the list drop all spent objects, without a
    // search for each.
    for (Object* o : w.spent)
        o->*w.member = false;
    w.spent.clear();
    std::erase_if(w.objects, [&](Object* o) { return !(o->*w.member); });
}

void Engine::State::physicsSteps() {
    physicsClock += kFrameSeconds;
    // Time left over carries to the next frame. If a frame were 0.8 of a step, the first frame
    // would run no step and the next four one each: 0.8, 1.6, 1.4, 1.2, 1.0.
    while (physicsClock >= kPhysicsStep - kTimeEpsilon) {
        physicsClock -= kPhysicsStep;
        walkHooks(physicsWalk, [&](Component& c) { engine.guard([&] { c.onPhysicsStep(); }); });
        // Triggers are looked for after the step's hooks, so movement made in them counts in the
        // same step.
        engine.guard([&] { engine.physics_.detectTriggers(engine); });
    }
}

Object* Engine::hitTest(float x, float y) const {
    // An overlay under the point wins over anything in the scene; the ray is cast only when none
    // is hit.
    if (state_->overlayHit)
        if (Object* o = state_->overlayHit(x, y)) return o;
    auto hit = physics_.raycast(camera_.screenRay(x, y), 1000.0f);
    return hit ? hit->object : nullptr;
}

void Engine::setOverlayHitTest(OverlayHitTest f) {
    state_->overlayHit = std::move(f);
}

Object* Engine::pressedObject() const {
    return state_->pressed.get();
}

System* Engine::findSystem(const std::type_info& type) const {
    auto& index = state_->systemIndex;
    auto it = index.find(type);
    return it == index.end() ? nullptr : it->second;
}

void Engine::addSystem(const std::type_info& type, std::unique_ptr<System> system) {
    // The index holds a plain pointer, while the list below owns the system. The order of adding
    // is the order in which tick advances the systems.
    state_->systemIndex[type] = system.get();
    state_->systems.push_back(std::move(system));
}

namespace {
template <class F> void eachHookable(Object& o, F&& f) {
    // The list is read afresh at each step because a hook may add components to the object.
    for (size_t j = 0; j < o.components().size(); ++j) {
        Component* c = o.components()[j].get();
        if (c->enabled() && c->isLive()) f(*c);
    }
}
} // namespace

void Engine::State::dispatchPointer() {
    const Input& input = engine.input_;
    auto call = [&](Object& o, void (Component::*hook)()) {
        eachHookable(o, [&](Component& c) { engine.guard([&] { (c.*hook)(); }); });
    };
    if (input.pressed) {
        // Remembered until the release, so drag and release go to the object first pressed even
        // when the pointer has left it.
        pressed = engine.hitTest(input.x, input.y);
        bool taken = false;
        if (Object* o = pressed.get()) {
            call(*o, &Component::onPointerDown);
            // Asked after the press hooks have run, so a press they passed on counts as such. One
            // enabled taker that keeps the press is enough to hold it back from the reaction
            // layer.
            for (const auto& c : o->components())
                taken = taken || (c->enabled() && c->takesPresses() && !c->passedPress());
        }
        // A press that nothing took, or that its takers passed on, goes on to the reaction layer,
        // and only its press is told.
        if (!taken)
            if (auto hit = engine.physics_.raycastLayer(engine.camera_.screenRay(input.x, input.y), 1000.0f,
                                                        kReactionLayer))
                call(*hit->object, &Component::onPointerDown);
    }
    // Dragging starts in the frame after the press: a tap presses and releases without a drag.
    if (input.held && !input.pressed)
        if (Object* o = pressed.get())
            if (o->activeInHierarchy()) call(*o, &Component::onPointerDrag);
    // Unlike a drag, the release does not ask whether the object is still active. Press and
    // release in one frame are both told, in that order.
    if (input.released) {
        if (Object* o = pressed.get()) call(*o, &Component::onPointerUp);
        pressed = {};
    }
}

void Engine::State::compact() {
    if (!objectsDying) return;
    objectsDying = false;
    auto dead = [](Object* o) { return !o->alive(); };
    // The walks and the name index hold plain pointers, so dead objects must leave them before the
    // objects are released below.
    for (HookWalk* w : {&frameWalk, &physicsWalk})
        std::erase_if(w->objects, dead);
    for (auto& o : objects)
        if (!o->alive()) byName.noteDead(*o);
    byName.sweep(dead);
    // Release the objects last: their components may still be held by callbacks.
    std::vector<std::shared_ptr<Object>> dying;
    // The stable form keeps the survivors in creation order, on which findWithTag and the other
    // list walks depend.
    auto keep = std::stable_partition(objects.begin(), objects.end(), [](auto& o) { return o->alive(); });
    dying.assign(std::make_move_iterator(keep), std::make_move_iterator(objects.end()));
    objects.erase(keep, objects.end());
    ++releases;
    dying.clear();
}

void Engine::State::endOfFrame() {
    // By index, since an onDetach may queue more removals. The local c keeps the component alive
    // through its hook and its removal from the owner's list.
    for (size_t i = 0; i < removals.size(); ++i) {
        auto c = removals[i].lock();
        if (!c) continue;
        engine.guard([&] { c->onDetach(); });
        // Asked after the hook, which may have let the owner go.
        if (Object* owner = M::owner(*c)) {
            auto& v = M::components(*owner);
            v.erase(std::remove(v.begin(), v.end(), c), v.end());
        }
    }
    removals.clear();

    for (size_t i = 0; i < destroyQueue.size(); ++i)
        if (Object* o = destroyQueue[i].get()) destroyNow(*o);
    destroyQueue.clear();

    if (!delayed.empty()) {
        // Entries still waiting move to the front. At frame 100, one due at 100 goes now and one
        // due at 101 stays.
        auto due = std::stable_partition(delayed.begin(), delayed.end(),
                                         [&](const Delayed& d) { return d.dueFrame > engine.frame_; });
        // Taken out of the list before anything is destroyed, because a detach hook may call
        // destroy with a delay and add to delayed.
        std::vector<Delayed> now(due, delayed.end());
        delayed.erase(due, delayed.end());
        for (auto& d : now)
            if (Object* o = d.object.get()) destroyNow(*o);
    }
    compact();

    if (pendingScene >= 0) {
        int index = pendingScene;
        // Cleared before the load, so a request made while the new scene is being built is kept
        // for the end of the next frame.
        pendingScene = -1;
        try {
            engine.loadSceneNow(index);
        } catch (const std::exception& e) {
            // A failed load does not leave tick as an exception; its text stays readable through
            // fatalError.
            fatal = e.what();
        }
    }
}

void Engine::tick(const Input& input) {
    Scope scope(*this);
    input_ = input;
    State& s = *state_;
    // Activation comes first, so a component's onActivate has run before its first physics,
    // pointer or frame hook.
    s.runActivations();
    s.physicsSteps();
    s.dispatchPointer();
    s.walkHooks(s.frameWalk, [&](Component& c) { guard([&] { c.onFrame(); }); });
    for (auto& system : s.systems)
        guard([&] { system->advance(kFrameSeconds); });
    s.endOfFrame();
    // Advanced only after endOfFrame, so delays set during the frame and the check for due ones
    // use the same number. Time is computed from the count rather than summed, which keeps
    // rounding from building up.
    ++frame_;
    time_ = double(frame_) * kFrameSeconds;
}

} // namespace platform
