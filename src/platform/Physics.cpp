// Oriented-box ray casts and overlap tests. Colliders join the physics world when they activate and
// leave it when detached; disabled ones and those on inactive objects are skipped.
#include "platform/Physics.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// Keeps a list of registered colliders and answers ray casts and overlap tests from boxes computed
// afresh from their transforms. Activation adds a collider and gives it an id; detaching removes
// it. Each trigger step collects the overlapping pairs by id, compares them with the pairs of the
// step before, and only then calls the components of both objects for the new ones.
uint32_t g_nextColliderId = 1;
// The smaller id goes into the high half, so (7, 3) and (3, 7) give the same key whichever
// collider comes first in the list.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}
} // namespace

Collider::Box Collider::worldBox() const {
    const Mat4& m = object().transform().worldMatrix();
    // A zero size is a thin box, not a missing one; a zero scale does make it vanish.
    auto half = [](float v) { return std::max(std::fabs(v), 1e-4f) * 0.5f; };
    Box b;
    b.center = m.point(center);
    b.axis[0] = m.vector({half(size.x), 0, 0});
    b.axis[1] = m.vector({0, half(size.y), 0});
    b.axis[2] = m.vector({0, 0, half(size.z)});
    return b;
}

void Collider::onActivate() {
    if (!registered_) object().engine().physics().add(this);
}

void Collider::onDetach() {
    if (registered_)
        if (Engine* e = &Engine::current()) e->physics().remove(this);
}

void Physics::add(Collider* c) {
    c->registered_ = true;
    // Joining again brings a new id, so a pair remembered under the old one cannot hide a new
    // entry.
    c->id_ = g_nextColliderId++;
    colliders_.push_back(c);
}

void Physics::remove(Collider* c) {
    c->registered_ = false;
    // The others keep their order, which settles ties between equally near ray hits.
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

bool Physics::usable(const Collider* c) {
    return c->enabled() && c->isLive() && c->object().activeInHierarchy();
}

std::optional<float> Physics::intersect(const Ray& ray, const Collider::Box& box) {
    // Slab test in the box's own frame; axes are half-extents (possibly zero for flat boxes).
    float tMin = -std::numeric_limits<float>::infinity(), tMax = std::numeric_limits<float>::infinity();
    Vec3 d = box.center - ray.origin;
    for (const Vec3& a : box.axis) {
        float len = length(a);
        if (len < 1e-9f) return std::nullopt; // scaled to nothing
        Vec3 n = a * (1.0f / len);
        // e is the centre's distance along this axis, f the ray's speed along it. A centre 10
        // ahead with half-extent 1 and f = 1 gives 11 and 9, swapped into the span 9 to 11; the
        // ray hits where the spans of all three axes overlap.
        float e = dot(n, d), f = dot(n, ray.direction);
        if (std::fabs(f) > 1e-12f) {
            float t1 = (e + len) / f, t2 = (e - len) / f;
            if (t1 > t2) std::swap(t1, t2);
            tMin = std::max(tMin, t1);
            tMax = std::min(tMax, t2);
            if (tMin > tMax) return std::nullopt;
        } else if (-e - len > 0 || -e + len < 0) {
            // The ray runs parallel to this pair of faces and starts outside them, so it can never
            // enter.
            return std::nullopt;
        }
    }
    if (tMax < 0) return std::nullopt;
    // An origin inside the box has a negative tMin and counts as a hit at distance 0.
    return tMin > 0 ? tMin : 0.0f;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if (!usable(c) || c->object().layer() == kIgnoreRaycastLayer) continue;
        auto t = intersect(ray, c->worldBox());
        // Distances count in lengths of ray.direction, so they are world units only for a unit
        // direction. On a tie the collider registered earlier wins.
        if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
        best = RaycastHit{c, &c->object(), *t, ray.origin + ray.direction * *t};
    }
    return best;
}

bool Physics::overlap(const Collider::Box& a, const Collider::Box& b) {
    // Separating axis test over the 15 candidate axes.
    Vec3 axes[15];
    int n = 0;
    for (const Vec3& v : a.axis)
        axes[n++] = v;
    for (const Vec3& v : b.axis)
        axes[n++] = v;
    for (const Vec3& u : a.axis)
        for (const Vec3& v : b.axis)
            axes[n++] = cross(u, v);
    Vec3 d = b.center - a.center;
    for (int i = 0; i < n; ++i) {
        Vec3 L = axes[i];
        // Parallel edges give a cross product near zero, which separates nothing and would leave
        // the test to rounding.
        if (dot(L, L) < 1e-12f) continue;
        float ra = 0, rb = 0;
        for (const Vec3& v : a.axis)
            ra += std::fabs(dot(v, L));
        for (const Vec3& v : b.axis)
            rb += std::fabs(dot(v, L));
        // L need not be unit length, as both sides scale with it. Centres 3 apart with half-widths
        // 1 and 1 give 3 > 2, a gap; boxes that just touch count as overlapping.
        if (std::fabs(dot(d, L)) > ra + rb) return false;
    }
    return true;
}

void Physics::detectTriggers() {
    scratch_.clear();
    // Snapshot: callbacks may add or remove colliders.
    std::vector<Collider*> live;
    live.reserve(colliders_.size());
    for (Collider* c : colliders_)
        if (usable(c)) live.push_back(c);
    struct Entry {
        Collider* a;
        Collider* b;
    };
    std::vector<Entry> entered;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider* a = live[i];
            Collider* b = live[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            // Colliders on one object never trigger each other.
            if (&a->object() == &b->object()) continue;
            if (!overlap(a->worldBox(), b->worldBox())) continue;
            uint64_t key = pairKey(a->id_, b->id_);
            scratch_.insert(key);
            if (!touching_.count(key)) entered.push_back({a, b});
        }
    // Swapped before the callbacks run. Pairs that parted, or whose collider became unusable, are
    // missing from the new set, so their next overlap is reported again.
    std::swap(touching_, scratch_);
    Engine& engine = Engine::current();
    for (auto& e : entered) {
        auto ra = e.a->self<Collider>(), rb = e.b->self<Collider>();
        for (auto [self, other] : {std::pair{ra, rb}, std::pair{rb, ra}}) {
            // An earlier callback in this step may have ended either collider.
            if (!self->isLive() || !other->isLive()) continue;
            Object& o = self->object();
            // Every enabled component of the object is told, not just the collider. The size is
            // read again each turn because a callback may add components.
            for (size_t k = 0; k < o.components().size(); ++k) {
                auto comp = o.components()[k];
                if (comp->enabled() && comp->isLive()) engine.guard([&] { comp->onTriggerEnter(*other); });
            }
        }
    }
}

} // namespace platform
