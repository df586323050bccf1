// Objects, transforms, components and handles. Hierarchy changes and activation go through the
// owning Engine so that its name index and activation queue stay right.
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/internal/EngineState.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform {

using M = internal::ObjectModel;

// ---------------------------------------------------------------- ObjectRef

ObjectRef ObjectRef::missing(std::string what) {
    ObjectRef r;
    r.missing_ = std::make_shared<const std::string>(std::move(what));
    return r;
}

Object& ObjectRef::checked() const {
    if (Object* o = get()) return *o;
    throw MissingObject(describe());
}

std::string ObjectRef::describe() const {
    if (missing_ && !missing_->empty()) return *missing_;
    return object_ ? "object was destroyed" : "empty object handle";
}

// ---------------------------------------------------------------- generation cells

namespace {
// One table for the process: handles outlive their engines, and engines come and go by the
// hundred in one test run. Cells are allocated in blocks that are never freed (a cell's address
// must stay readable for as long as a handle may hold it) and are reused by later objects.
class GenerationCells {
  public:
    uint32_t* take() {
        std::lock_guard<std::mutex> hold(lock_);
        if (!free_.empty()) {
            uint32_t* c = free_.back();
            free_.pop_back();
            return c;
        }
        if (left_ == 0) {
            next_ = new uint32_t[kBlock](); // never freed, see above
            left_ = kBlock;
        }
        --left_;
        return next_++;
    }
    // The cell of a freed object: its generation moves past every handle to that object.
    void give(uint32_t* cell, uint32_t generation) {
        std::lock_guard<std::mutex> hold(lock_);
        *cell = generation + 2;
        // A cell whose generation would reach kNoGeneration is retired, not reused.
        if (*cell < internal::kNoGeneration - 2) free_.push_back(cell);
    }

  private:
    static constexpr size_t kBlock = 4096;
    std::mutex lock_;
    std::vector<uint32_t*> free_;
    uint32_t* next_ = nullptr;
    size_t left_ = 0;
};

GenerationCells& generationCells() {
    static auto* cells = new GenerationCells; // never destroyed: objects may die during exit
    return *cells;
}
} // namespace

// ---------------------------------------------------------------- Component

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on && !activated_)
        if (ownerExists()) M::state(ownerObject_->engine()).queueActivation(*this);
}

std::string_view Component::typeName() const {
    if (!ownerExists()) return "?";
    return ownerObject_->engine().registry().nameOf(typeid(*this));
}

Engine& Component::engine() const {
    return object().engine();
}

// ---------------------------------------------------------------- Transform

namespace {
bool sameVec(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

void Transform::noteWatchedMove() {
    owner_.engine().physics().noteMoved();
}

void Transform::markDirty() {
    changed_ = true;
    invalidateWorld();
    markChildrenDirty();
}

void Transform::markChildrenDirty() {
    for (Object* c : children_)
        c->transform().markDirty();
}

void Transform::setLocalEuler(Vec3 e) {
    if (sameVec(e, localEuler_)) return;
    localEuler_ = e;
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    if (sameVec(s, localScale_)) return;
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::recomputeWorld() const {
    const Transform* pt = parent_ ? &parent_->transform() : nullptr;
    const Mat4* pm = pt ? &pt->worldMatrix() : nullptr;
    // An object that only moves itself, under nothing or under a parent that only moves, only
    // moves too: its matrix is what the product below gives, without the product (the parent's
    // translations finite, so no zero times them makes a NaN).
    Vec3 lp = localPosition_;
    if (movesItselfOnly() && (!pm || (pt->worldPlain_ && std::isfinite(pm->m[12]) &&
                                      std::isfinite(pm->m[13]) && std::isfinite(pm->m[14])))) {
        world_ = Mat4{};
        Vec3 p = lp;
        if (pm) {
            const float* m = pm->m;
            float v[3];
            for (int row = 0; row < 3; ++row) {
                float x = 0;
                x += m[row] * p.x;
                x += m[4 + row] * p.y;
                x += m[8 + row] * p.z;
                x += m[12 + row] * 1.0f;
                v[row] = x;
            }
            p = {v[0], v[1], v[2]};
        }
        world_.m[12] = p.x, world_.m[13] = p.y, world_.m[14] = p.z;
        worldDirty_ = false;
        worldPlain_ = true;
        return world_;
    }
    // The identity is exactly what a turn of +0 gives.
    auto plusZero = [](float v) { return v == 0 && !std::signbit(v); };
    bool unturned = plusZero(localEuler_.x) && plusZero(localEuler_.y) && plusZero(localEuler_.z);
    Mat4 local = Mat4::trs(localPosition_, unturned ? Quat{} : Quat::fromEuler(localEuler_), localScale_);
    world_ = pm ? *pm * local : local;
    worldDirty_ = false;
    const float* m = world_.m;
    worldPlain_ = m[0] == 1 && m[5] == 1 && m[10] == 1 && m[1] == 0 && m[2] == 0 && m[4] == 0 && m[6] == 0 &&
                  m[8] == 0 && m[9] == 0;
    return world_;
}

void Transform::setPositionUnder(const Mat4& pm, Vec3 world) {
    setLocalPosition(pm.inverseAffine().point(world));
}

bool Transform::parentsUnrotated() const {
    for (Object* p = parent_; p; p = p->transform().parent_)
        if (!sameVec(p->transform().localEuler_, {0, 0, 0})) return false;
    return true;
}

Quat Transform::rotation() const {
    Quat q = Quat::fromEuler(localEuler_);
    for (Object* p = parent_; p; p = p->transform().parent_)
        q = Quat::fromEuler(p->transform().localEuler_) * q;
    return q;
}

Vec3 Transform::euler() const {
    return parentsUnrotated() ? localEuler_ : rotation().toEuler();
}

void Transform::setEuler(Vec3 world) {
    if (parentsUnrotated()) return setLocalEuler(world);
    Quat parentRot = parent_->transform().rotation();
    setLocalEuler((parentRot.inverse() * Quat::fromEuler(world)).toEuler());
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Object* p = parent_; p; p = p->transform().parent_)
        s = mul(s, p->transform().localScale_);
    return s;
}

void Transform::rotateLocal(Vec3 degrees) {
    // Turns about z alone of an object turned only about z stay plain, unwrapped angles.
    if (localEuler_.x == 0 && localEuler_.y == 0 && degrees.x == 0 && degrees.y == 0)
        return setLocalEuler(localEuler_ + degrees);
    setLocalEuler((Quat::fromEuler(localEuler_) * Quat::fromEuler(degrees)).toEuler());
}

void Transform::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->transform().parent_)
        if (p == &owner_) throw MissingObject("cannot parent \"" + owner_.name() + "\" under its own child");
    Vec3 worldPos = position();
    Vec3 worldEuler = euler();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        Transform& old = parent_->transform();
        std::erase(old.children_, &owner_);
        old.hasChildren_ = !old.children_.empty();
    }
    parent_ = parent;
    // Lookups ask whether every parent is active (a destroyed object may outlive its engine).
    if (owner_.alive()) M::state(owner_.engine()).byName.forgetAnswers();
    if (parent_) {
        parent_->transform().children_.push_back(&owner_);
        parent_->transform().hasChildren_ = true;
    }
    invalidateWorld();
    for (Object* c : children_)
        c->transform().markDirty();
    if (keepWorld) {
        Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        invalidateWorld();
        setEuler(worldEuler);
        invalidateWorld();
        setPosition(worldPos);
    }
    invalidateWorld();
}

// ---------------------------------------------------------------- Object

Object::Object(Engine& engine, std::string name)
    : engine_(engine), generationCell_(generationCells().take()), generation_(*generationCell_),
      name_(std::move(name)) {}

Object::~Object() {
    generationCells().give(generationCell_, generation_);
}

void Object::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    M::state(engine_).onRenamed(*this, old);
}

namespace {
void queueTree(Object& o, Engine& e) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        M::state(e).queueActivation(*c);
    for (Object* child : o.transform().children())
        queueTree(*child, e);
}
} // namespace

void Object::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (!dead_) M::state(engine_).byName.forgetAnswers();
    if (on && activeInHierarchy()) queueTree(*this, engine_);
}

void Object::addComponent(std::shared_ptr<Component> c) {
    M::attach(*c, *this);
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (ref.enabled()) M::state(engine_).queueActivation(ref);
}

void Object::removeComponent(Component& c) {
    if (!M::ownedBy(c, *this) || M::removing(c)) return;
    M::removing(c) = true;
    M::state(engine_).queueRemoval(c);
}

Component* Object::componentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = transform_.parent(); o; o = o->transform_.parent())
        p = o->name_ + "/" + p;
    return p;
}

std::string_view Object::typeNameOf(const std::type_info& t) const {
    return engine_.registry().nameOf(t);
}

} // namespace platform
