// The frame loop, object ownership, name index, destruction and scene loading. Removal and
// destruction are always deferred to the end of the frame, so hook loops can walk the object and
// component lists by index while callbacks add to them.
#include "platform/core/Engine.h"

#include "platform/core/PlatformComponents.h"
#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
} // namespace

Engine::Engine() {
    g_current = this;
    log_.setClock(&time_, &scene_);
    installPlatformSystems(*this);
}

Engine::~Engine() {
    for (auto& o : objects_)
        for (auto& c : o->components_)
            guard([&] { c->onDetach(); });
    for (auto& o : objects_)
        o->dead_ = true;
    objects_.clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw MissingObject("no running engine");
    return *g_current;
}

uint64_t Engine::delayFrames(double seconds) {
    constexpr double kMost = 1e12; // about 500 years of frames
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

Object& Engine::adopt(std::shared_ptr<Object> o, Object* parent) {
    Object& r = *o;
    r.serial_ = ++nextSerial_;
    objects_.push_back(std::move(o));
    byName_[r.name_].push_back(&r);
    if (parent) r.transform_.setParent(parent, false);
    return r;
}

ObjectRef Engine::create(std::string name, Object* parent) {
    return &adopt(std::make_shared<Object>(*this, std::move(name)), parent);
}

std::shared_ptr<Object> Engine::cloneTree(const Object& src, Object* parent) {
    auto o = std::make_shared<Object>(*this, src.name_);
    Object& r = adopt(o, nullptr);
    r.tag_ = src.tag_;
    r.layer_ = src.layer_;
    r.active_ = src.active_;
    r.transform_.localPosition_ = src.transform_.localPosition_;
    r.transform_.localEuler_ = src.transform_.localEuler_;
    r.transform_.localScale_ = src.transform_.localScale_;
    if (parent) r.transform_.setParent(parent, false);
    for (auto& c : src.components_) {
        if (c->removing_) continue;
        const ComponentType* t = Registry::instance().find(std::string(c->typeName()));
        if (!t || !t->clone) {
            logError("cannot copy component " + std::string(c->typeName()) + " of \"" + src.name_ + "\"");
            continue;
        }
        r.addComponent(t->clone(*c));
    }
    for (Object* child : src.transform_.children_)
        cloneTree(*child, &r);
    return o;
}

ObjectRef Engine::instantiate(const ObjectRef& original, Vec3 worldPosition, Vec3 worldEuler,
                              Object* parent) {
    Object& src = original.checked();
    auto copy = cloneTree(src, nullptr);
    copy->setName(src.name_ + "(Clone)");
    copy->transform_.setLocalPosition(worldPosition);
    copy->transform_.setLocalEuler(worldEuler);
    if (parent) copy->transform_.setParent(parent, true);
    return copy.get();
}

ObjectRef Engine::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it != byName_.end())
        for (Object* o : it->second)
            if (!o->dead_ && o->activeInHierarchy()) return o;
    return ObjectRef::missing("no active object named \"" + std::string(name) + "\"");
}

ObjectRef Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return ObjectRef::missing("no active object tagged \"" + std::string(tag) + "\"");
}

ObjectRef Engine::findPath(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    auto it = byName_.find(first);
    if (it != byName_.end())
        for (Object* root : it->second) {
            if (root->dead_ || root->transform_.parent_) continue;
            Object* at = root;
            std::string_view remaining = rest;
            while (at && !remaining.empty()) {
                std::string_view part = remaining.substr(0, remaining.find('/'));
                remaining =
                    part.size() < remaining.size() ? remaining.substr(part.size() + 1) : std::string_view{};
                Object* next = nullptr;
                for (Object* c : at->transform_.children_)
                    if (!c->dead_ && c->name_ == part) {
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
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform_.parent_) r.push_back(o.get());
    return r;
}

void Engine::destroy(const ObjectRef& ref, double delay) {
    Object* o = ref.get();
    if (!o) return;
    if (delay <= 0) {
        o->destroyRequested_ = true;
        destroyQueue_.push_back(o->weak_from_this());
    } else {
        delayed_.push_back({frame_ + delayFrames(delay), o->weak_from_this()});
    }
}

void Engine::keepAcrossLoads(Object& o) {
    if (o.transform_.parent_) o.transform_.setParent(nullptr, true);
    if (!o.kept_) kept_.push_back(o.weak_from_this());
    o.kept_ = true;
}

std::vector<Object*> Engine::keptRoots() const {
    std::vector<Object*> r;
    for (auto& w : kept_)
        if (auto o = w.lock(); o && !o->dead_) r.push_back(o.get());
    return r;
}

void Engine::onRenamed(Object& o, const std::string& oldName) {
    auto it = byName_.find(oldName);
    if (it != byName_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), &o), v.end());
        if (v.empty()) byName_.erase(it);
    }
    byName_[o.name_].push_back(&o);
}

void Engine::destroyNow(Object& o) {
    if (o.dead_) return;
    auto children = o.transform_.children_;
    for (Object* c : children)
        destroyNow(*c);
    for (auto& c : o.components_)
        guard([&] { c->onDetach(); });
    if (Object* p = o.transform_.parent_) {
        auto& sib = p->transform_.children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        o.transform_.parent_ = nullptr;
    }
    o.destroyRequested_ = true;
    o.dead_ = true;
    if (pressed_.get() == &o) pressed_ = {};
    objectsDying_ = true;
}

// ---------------------------------------------------------------- scenes

void Engine::markSceneOrigin(Object& o, int file, std::string path) {
    o.sceneFile_ = file;
    o.scenePath_ = std::move(path);
}

bool Engine::keptFromScene(int file, std::string_view path) const {
    for (auto& w : kept_)
        if (auto o = w.lock(); o && !o->dead_ && o->sceneFile_ == file && o->scenePath_ == path) return true;
    return false;
}

void Engine::unloadScene() {
    for (Object* root : roots())
        if (!root->kept_) destroyNow(*root);
    std::erase_if(kept_, [](const std::weak_ptr<Object>& w) { return w.expired() || w.lock()->dead_; });
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.object.expired(); }),
        delayed_.end());
    compact();
    for (auto& s : systems_)
        s->onSceneUnloaded();
}

void Engine::loadSceneNow(int index) {
    if (!source_) throw ContentError("no scene source installed");
    auto prepared = source_->prepare(index);
    unloadScene();
    scene_ = index;
    source_->build(*this, index, *prepared);
}

// ---------------------------------------------------------------- frame

void Engine::queueActivation(Component& c) {
    if (c.activated_ || c.activationQueued_) return;
    c.activationQueued_ = true;
    activations_.push_back(c.weak_from_this());
}

void Engine::queueRemoval(Component& c) {
    removals_.push_back(c.weak_from_this());
}

void Engine::runActivations() {
    for (size_t i = 0; i < activations_.size(); ++i) {
        auto c = activations_[i].lock();
        if (!c) continue;
        c->activationQueued_ = false;
        if (c->activated_ || !c->enabled_ || !c->isLive() || !c->object().activeInHierarchy()) continue;
        c->activated_ = true;
        join(frameWalk_, c->object());
        join(physicsWalk_, c->object());
        guard([&] { c->onActivate(); });
    }
    activations_.clear();
    for (HookWalk* w : {&frameWalk_, &physicsWalk_})
        if (w->unsorted) {
            std::sort(w->objects.begin(), w->objects.end(),
                      [](Object* a, Object* b) { return a->serial_ < b->serial_; });
            w->unsorted = false;
        }
}

void Engine::join(HookWalk& w, Object& o) {
    if (o.*w.member) return;
    o.*w.member = true;
    // Mostly new objects, which come last; an older object's new component needs a sort.
    if (!w.objects.empty() && w.objects.back()->serial_ > o.serial_) w.unsorted = true;
    w.objects.push_back(&o);
}

// Visits, in creation order, what the old walk over every object visited: the objects outside the
// walk have no activated component with this hook. An object found with nothing left to call
// leaves the walk afterwards, and joins again when a component of it activates.
template <class F> void Engine::walkHooks(HookWalk& w, F&& f) {
    size_t n = w.objects.size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = w.objects[i];
        if (o->dead_ || !o->activeInHierarchy()) continue;
        bool callable = false;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->enabled_ && c->activated_ && !c->removing_ && !(c->*w.lacks)) f(*c);
            callable = callable || (!c->removing_ && !(c->*w.lacks));
        }
        if (!callable) w.spent.push_back(o);
    }
    if (w.spent.empty()) return;
    for (Object* o : w.spent)
        o->*w.member = false;
    w.spent.clear();
    std::erase_if(w.objects, [&](Object* o) { return !(o->*w.member); });
}

void Engine::physicsSteps() {
    physicsClock_ += kFrameSeconds;
    while (physicsClock_ >= kPhysicsStep - kTimeEpsilon) {
        physicsClock_ -= kPhysicsStep;
        walkHooks(physicsWalk_, [&](Component& c) { guard([&] { c.onPhysicsStep(); }); });
        guard([&] { physics_.detectTriggers(); });
    }
}

Object* Engine::hitTest(float x, float y) const {
    if (overlayHit_)
        if (Object* o = overlayHit_(x, y)) return o;
    auto hit = physics_.raycast(camera_.screenRay(x, y), 1000.0f);
    return hit ? hit->object : nullptr;
}

namespace {
template <class F> void eachHookable(Object& o, F&& f) {
    for (size_t j = 0; j < o.components().size(); ++j) {
        Component* c = o.components()[j].get();
        if (c->enabled() && c->isLive()) f(*c);
    }
}
} // namespace

void Engine::dispatchPointer() {
    if (input_.pressed) {
        pressed_ = hitTest(input_.x, input_.y);
        if (Object* o = pressed_.get())
            eachHookable(*o, [&](Component& c) { guard([&] { c.onPointerDown(); }); });
    }
    // Dragging starts in the frame after the press: a tap presses and releases without a drag.
    if (input_.held && !input_.pressed)
        if (Object* o = pressed_.get())
            if (o->activeInHierarchy())
                eachHookable(*o, [&](Component& c) { guard([&] { c.onPointerDrag(); }); });
    if (input_.released) {
        if (Object* o = pressed_.get())
            eachHookable(*o, [&](Component& c) { guard([&] { c.onPointerUp(); }); });
        pressed_ = {};
    }
}

void Engine::compact() {
    if (!objectsDying_) return;
    objectsDying_ = false;
    for (HookWalk* w : {&frameWalk_, &physicsWalk_})
        std::erase_if(w->objects, [](Object* o) { return o->dead_; });
    for (auto it = byName_.begin(); it != byName_.end();) {
        auto& v = it->second;
        v.erase(std::remove_if(v.begin(), v.end(), [](Object* o) { return o->dead_; }), v.end());
        it = v.empty() ? byName_.erase(it) : std::next(it);
    }
    // Release the objects last: their components may still be held by callbacks.
    std::vector<std::shared_ptr<Object>> dying;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->dead_; });
    dying.assign(std::make_move_iterator(keep), std::make_move_iterator(objects_.end()));
    objects_.erase(keep, objects_.end());
    dying.clear();
}

void Engine::endOfFrame() {
    for (size_t i = 0; i < removals_.size(); ++i) {
        auto c = removals_[i].lock();
        if (!c) continue;
        auto owner = c->owner_.lock();
        guard([&] { c->onDetach(); });
        if (owner) {
            auto& v = owner->components_;
            v.erase(std::remove(v.begin(), v.end(), c), v.end());
        }
    }
    removals_.clear();

    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (auto o = destroyQueue_[i].lock()) destroyNow(*o);
    destroyQueue_.clear();

    if (!delayed_.empty()) {
        auto due = std::stable_partition(delayed_.begin(), delayed_.end(),
                                         [&](const Delayed& d) { return d.dueFrame > frame_; });
        std::vector<Delayed> now(due, delayed_.end());
        delayed_.erase(due, delayed_.end());
        for (auto& d : now)
            if (auto o = d.object.lock()) destroyNow(*o);
    }
    compact();

    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        try {
            loadSceneNow(index);
        } catch (const std::exception& e) {
            fatal_ = e.what();
        }
    }
}

void Engine::tick(const Input& input) {
    input_ = input;
    runActivations();
    physicsSteps();
    dispatchPointer();
    walkHooks(frameWalk_, [&](Component& c) { guard([&] { c.onFrame(); }); });
    for (auto& s : systems_)
        guard([&] { s->advance(kFrameSeconds); });
    endOfFrame();
    ++frame_;
    time_ = double(frame_) * kFrameSeconds;
}

} // namespace platform
