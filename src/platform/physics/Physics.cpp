// Oriented-box ray casts and overlap tests. Colliders join the physics world when they activate and
// leave it when detached; disabled ones and those on inactive objects are skipped.
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}
} // namespace

namespace {
// A zero size is a thin box, not a missing one; a zero scale does make it vanish.
float halfSize(float v) {
    return std::max(std::fabs(v), 1e-4f) * 0.5f;
}

} // namespace

// The world-aligned box around the shape and its widened bounds for the quick test.
void Physics::settleBounds(Collider::Shape& s) {
    const Collider::Box& b = s.box;
    for (int k = 0; k < 3; ++k) {
        s.reach[k] = std::fabs(b.axis[0][k]) + std::fabs(b.axis[1][k]) + std::fabs(b.axis[2][k]);
        double centre = b.center[k], reach = s.reach[k], margin = 1e-4 * (std::fabs(centre) + reach);
        s.low[k] = centre - reach - margin;
        s.high[k] = centre + reach + margin;
    }
}

Collider::Shape Physics::shapeOf(const Collider::Box& b) {
    Collider::Shape s;
    s.box = b;
    for (int i = 0; i < 3; ++i) {
        float len = length(b.axis[i]);
        s.half[i] = len;
        if (len < 1e-9f)
            s.vanished = true;
        else
            s.unit[i] = b.axis[i] * (1.0f / len);
    }
    settleBounds(s);
    return s;
}

bool Physics::plainShape(const Transform& t, Vec3 half, Collider::Shape& s) {
    if (!t.worldPlain_) return false;
    for (int i = 0; i < 3; ++i)
        if (!(half[i] < 1e18f)) return false; // its square would not be a float
    // What shapeOf gives for half-axes along the world axes, to the bit: the square root of the
    // square of a float is the float, and zeros times finite values are zeros.
    s.vanished = false;
    for (int i = 0; i < 3; ++i) {
        Vec3 axis{};
        axis[i] = half[i];
        s.box.axis[i] = axis;
        s.half[i] = half[i];
        s.unit[i] = axis * (1.0f / half[i]);
    }
    return true;
}

// What the quick test needs of a ray, per axis, worked out once per cast.
struct Physics::RayAxes {
    // 1 / the direction, and +infinity where the direction is 0: a box's bounds times it are then
    // -infinity, +infinity or not a number (a bound at 0), so an axis the ray does not move along
    // rules a box out exactly when the origin lies outside its bounds on that axis, with no branch.
    double inverse[3];
    // What moves a box's bounds into the ray's frame with the margin the origin adds
    // (1e-4 |origin| + 1e-5): -origin - margin for the low bound, -origin + margin for the high.
    double lowShift[3], highShift[3];
};

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
} // namespace

// A quick test against the world-aligned box around the shape, widened by far more than the float
// error of the exact test: by 1e-4 of the distances of the box and of the ray's origin from the
// world origin (at least 1e-4 of the box's distance from the ray's origin) and 1e-5. False only
// where the exact test cannot hit, so the result of a cast is the same with it or without it.
// Worked in double; anything not a number never rules a box out. Every axis is worked out with no
// early way out, two boxes at a time, so there is no branch to mispredict.
size_t Physics::quickTests(const RayAxes& r) const {
    size_t n = colliders_.size(), count = 0;
    const double* b = bounds_.data();
#if defined(__SSE2__)
    __m128d zero = _mm_setzero_pd();
    __m128d inverse[3], lowShift[3], highShift[3];
    for (int k = 0; k < 3; ++k) {
        inverse[k] = _mm_set1_pd(r.inverse[k]);
        lowShift[k] = _mm_set1_pd(r.lowShift[k]);
        highShift[k] = _mm_set1_pd(r.highShift[k]);
    }
    for (size_t at = 0; at < n; at += 2, b += kBlock) {
        __m128d near = _mm_set1_pd(-kInfinity), far = _mm_set1_pd(kInfinity);
        auto axis = [&](int k) {
            __m128d t1 = _mm_mul_pd(_mm_add_pd(_mm_loadu_pd(b + 2 * k), lowShift[k]), inverse[k]);
            __m128d t2 = _mm_mul_pd(_mm_add_pd(_mm_loadu_pd(b + 6 + 2 * k), highShift[k]), inverse[k]);
            // The selects of the one-box form: lo = t1 > t2 ? t2 : t1, near = near < lo ? lo : near.
            __m128d lo = _mm_min_pd(t2, t1), hi = _mm_max_pd(t1, t2);
            near = _mm_max_pd(lo, near);
            far = _mm_min_pd(hi, far);
        };
        axis(0), axis(1), axis(2);
        int missed = _mm_movemask_pd(_mm_or_pd(_mm_cmpgt_pd(near, far), _mm_cmplt_pd(far, zero)));
        // Written either way, kept when it passed; the lane past the last box never counts.
        hits_[count] = uint32_t(at);
        count += ~missed & 1;
        hits_[count] = uint32_t(at + 1);
        count += (~missed >> 1) & (at + 1 < n);
    }
#else
    for (size_t at = 0; at < n; ++at) {
        const double* box = b + (at / 2) * kBlock + at % 2;
        double near = -kInfinity, far = kInfinity;
        for (int k = 0; k < 3; ++k) {
            double t1 = (box[2 * k] + r.lowShift[k]) * r.inverse[k];
            double t2 = (box[6 + 2 * k] + r.highShift[k]) * r.inverse[k];
            bool swap = t1 > t2;
            double lo = swap ? t2 : t1, hi = swap ? t1 : t2;
            near = near < lo ? lo : near;
            far = hi < far ? hi : far;
        }
        if (!(near > far) && !(far < 0)) hits_[count++] = uint32_t(at);
    }
#endif
    return count;
}

void Physics::storeBounds(uint32_t slot, const Collider::Shape& s) const {
    double* b = bounds_.data() + (slot / 2) * kBlock + slot % 2;
    for (int k = 0; k < 3; ++k) {
        b[2 * k] = s.low[k];
        b[6 + 2 * k] = s.high[k];
    }
}

void Physics::refresh() const {
    if (!stale_) return;
    stale_ = false;
    for (Collider* c : colliders_)
        if (Object* o = c->attachedObject()) c->shapeAt(o->transform());
}

// Slab test in the box's own frame; the same arithmetic for cached and fresh shapes.
std::optional<float> Physics::hitShape(const Ray& ray, const Collider::Shape& s) {
    if (s.vanished) return std::nullopt; // scaled to nothing
    float tMin = -std::numeric_limits<float>::infinity(), tMax = std::numeric_limits<float>::infinity();
    Vec3 d = s.box.center - ray.origin;
    for (int i = 0; i < 3; ++i) {
        float len = s.half[i];
        const Vec3& n = s.unit[i];
        float e = dot(n, d), f = dot(n, ray.direction);
        if (std::fabs(f) > 1e-12f) {
            float t1 = (e + len) / f, t2 = (e - len) / f;
            if (t1 > t2) std::swap(t1, t2);
            tMin = std::max(tMin, t1);
            tMax = std::min(tMax, t2);
            if (tMin > tMax) return std::nullopt;
        } else if (-e - len > 0 || -e + len < 0) {
            return std::nullopt;
        }
    }
    if (tMax < 0) return std::nullopt;
    return tMin > 0 ? tMin : 0.0f;
}

Collider::Box Collider::worldBox() const {
    return shape().box;
}

const Collider::Shape& Collider::refreshShape(const Transform& t) const {
    const Mat4& m = t.worldMatrix();
    Vec3 half{halfSize(size_.x), halfSize(size_.y), halfSize(size_.z)};
    // Boxes that only move are the common case: their axes are the half sizes themselves.
    if (Physics::plainShape(t, half, shape_)) {
        shape_.box.center = m.point(center_);
        Physics::settleBounds(shape_);
    } else {
        Box b;
        b.center = m.point(center_);
        b.axis[0] = m.vector({half.x, 0, 0});
        b.axis[1] = m.vector({0, half.y, 0});
        b.axis[2] = m.vector({0, 0, half.z});
        shape_ = Physics::shapeOf(b);
    }
    shapeValid_ = true;
    shapeVersion_ = t.worldVersion();
    if (world_) world_->storeBounds(slot_, shape_);
    return shape_;
}

void Collider::shapeChanged() {
    shapeValid_ = false;
    if (world_) world_->noteMoved();
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

void Collider::onActivate() {
    if (!world_) object().engine().physics().add(this);
}

void Collider::onDetach() {
    if (world_) world_->remove(this);
}

void Physics::add(Collider* c) {
    c->world_ = this;
    c->id_ = nextId_++;
    c->slot_ = uint32_t(colliders_.size());
    colliders_.push_back(c);
    bounds_.resize((colliders_.size() + 1) / 2 * kBlock);
    hits_.resize(colliders_.size() + 1);
    c->shapeChanged();
    c->object().transform().watchers_ += 1;
}

void Physics::remove(Collider* c) {
    c->world_ = nullptr;
    if (Object* o = c->attachedObject()) o->transform().watchers_ -= 1;
    auto at = std::find(colliders_.begin(), colliders_.end(), c);
    if (at == colliders_.end()) return;
    // The later ones move up a slot, their bounds with them.
    for (auto next = at + 1; next != colliders_.end(); ++next) {
        Collider* moved = *next;
        moved->slot_ -= 1;
        storeBounds(moved->slot_, moved->shape_);
    }
    colliders_.erase(at);
    bounds_.resize((colliders_.size() + 1) / 2 * kBlock);
}

bool Physics::usable(const Collider* c) {
    return c->enabled() && c->isLive() && c->object().activeInHierarchy() &&
           c->object().layer() != kReactionLayer;
}

std::optional<float> Physics::intersect(const Ray& ray, const Collider::Box& box) {
    return hitShape(ray, shapeOf(box));
}

template <class Wanted>
std::optional<RaycastHit> Physics::cast(const Ray& ray, float maxDistance, Wanted wanted) const {
    std::optional<RaycastHit> best;
    RayAxes axes{};
    for (int k = 0; k < 3; ++k) {
        double origin = ray.origin[k], margin = 1e-4 * std::fabs(origin) + 1e-5;
        axes.lowShift[k] = -origin - margin;
        axes.highShift[k] = -origin + margin;
        axes.inverse[k] = ray.direction[k] == 0 ? kInfinity : 1.0 / double(ray.direction[k]);
    }
    refresh();
    // The boxes first: most are far from the ray, and what usable() asks costs more than the
    // quick test. The same colliders pass both either way.
    size_t candidates = quickTests(axes);
    for (size_t k = 0; k < candidates; ++k) {
        Collider* c = colliders_[hits_[k]];
        Object* o = c->attachedObject();
        if (!o) continue;
        if (!c->enabled() || !c->isLive() || !o->activeInHierarchy() || !wanted(o->layer())) continue;
        auto t = hitShape(ray, c->shape_);
        if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
        best = RaycastHit{c, o, *t, ray.origin + ray.direction * *t};
    }
    return best;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) const {
    return cast(ray, maxDistance,
                [](int layer) { return layer != kIgnoreRaycastLayer && layer != kReactionLayer; });
}

std::optional<RaycastHit> Physics::raycastLayer(const Ray& ray, float maxDistance, int layer) const {
    return cast(ray, maxDistance, [layer](int l) { return l == layer; });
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
        if (dot(L, L) < 1e-12f) continue;
        float ra = 0, rb = 0;
        for (const Vec3& v : a.axis)
            ra += std::fabs(dot(v, L));
        for (const Vec3& v : b.axis)
            rb += std::fabs(dot(v, L));
        if (std::fabs(dot(d, L)) > ra + rb) return false;
    }
    return true;
}

void Physics::detectTriggers(Engine& engine) {
    // Every pair has a trigger in it: without one there is nothing to snapshot or test.
    if (std::none_of(colliders_.begin(), colliders_.end(), [](const Collider* c) { return c->isTrigger; })) {
        if (!touching_.empty()) touching_.clear();
        return;
    }
    scratch_.clear();
    // Snapshot: callbacks may add or remove colliders.
    live_.clear();
    triggerAt_.clear();
    for (Collider* c : colliders_)
        if (usable(c)) {
            if (c->isTrigger) triggerAt_.push_back(uint32_t(live_.size()));
            live_.push_back(c);
        }
    struct Entry {
        Collider* a;
        Collider* b;
    };
    std::vector<Entry> entered;
    auto test = [&](Collider* a, Collider* b) {
        if (&a->object() == &b->object()) return;
        if (!overlap(a->shape().box, b->shape().box)) return;
        uint64_t key = pairKey(a->id_, b->id_);
        scratch_.insert(key);
        if (!touching_.count(key)) entered.push_back({a, b});
    };
    // Every pair (i, j), i < j, with a trigger in it, in that order: a trigger is paired with every
    // later collider, any other collider only with the later triggers.
    size_t n = live_.size(), laterTrigger = 0;
    for (size_t i = 0; i < n; ++i) {
        while (laterTrigger < triggerAt_.size() && triggerAt_[laterTrigger] <= i)
            ++laterTrigger;
        Collider* a = live_[i];
        if (a->isTrigger)
            for (size_t j = i + 1; j < n; ++j)
                test(a, live_[j]);
        else
            for (size_t k = laterTrigger; k < triggerAt_.size(); ++k)
                test(a, live_[triggerAt_[k]]);
    }
    std::swap(touching_, scratch_);
    for (auto& e : entered) {
        std::shared_ptr<Collider> ra = e.a->self<Collider>(), rb = e.b->self<Collider>();
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *ra : *rb;
            Collider& other = side == 0 ? *rb : *ra;
            if (!self.isLive() || !other.isLive()) continue;
            Object& o = self.object();
            for (size_t k = 0; k < o.components().size(); ++k) {
                auto comp = o.components()[k];
                if (comp->enabled() && comp->isLive()) engine.guard([&] { comp->onTriggerEnter(other); });
            }
        }
    }
}

} // namespace platform
