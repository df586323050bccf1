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
// Where the processor may have them, eight boxes at a time, chosen when the program runs.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define CUPCAKE_WIDE_RAYS 1
#include <immintrin.h>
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

// The world-aligned box around the shape.
void Physics::settleReach(Collider::Shape& s) {
    const Collider::Box& b = s.box;
    for (int k = 0; k < 3; ++k)
        s.reach[k] = std::fabs(b.axis[0][k]) + std::fabs(b.axis[1][k]) + std::fabs(b.axis[2][k]);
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
    settleReach(s);
    return s;
}

bool Physics::plainShape(const Transform& t, Vec3 half, Collider::Shape& s) {
    if (!t.worldPlain_) return false;
    for (int i = 0; i < 3; ++i)
        if (!(half[i] < 1e18f)) return false; // its square would not be a float
    plainAxes(half, s);
    return true;
}

void Physics::plainAxes(Vec3 half, Collider::Shape& s) {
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
}

// What the quick test needs of a ray, per axis, worked out once per cast.
struct Physics::RayAxes {
    // 1 / the direction, and +infinity where the direction is 0: a box's bounds times it are then
    // -infinity, +infinity or not a number (a bound at 0), so an axis the ray does not move along
    // rules a box out exactly when the origin lies outside its bounds on that axis, with no branch.
    float inverse[3];
    // Per axis, the row of the bound the ray meets first (the low one unless the ray runs down the
    // axis) and of the other, and what moves each into the ray's frame with the margin the origin
    // adds (1e-4 |origin| + 1e-5): -origin - margin for a low bound, -origin + margin for a high.
    size_t enter[3], leave[3];
    float enterShift[3], leaveShift[3];
};

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

#if defined(__SSE2__)
// For each set of passing lanes of a block, those lanes in order (the rest is never counted) and
// how many they are.
alignas(16) constexpr uint32_t kPassing[16][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0},
                                                  {2, 0, 0, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, {0, 1, 2, 0},
                                                  {3, 0, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, 0}, {0, 1, 3, 0},
                                                  {2, 3, 0, 0}, {0, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 2, 3}};
constexpr uint8_t kPassingCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#endif
} // namespace

// The bounds of the quick test: the world-aligned box around the shape widened by 1e-4 of the
// box's distance from the world origin and its reach.
inline void Physics::storeBounds(size_t slot, Vec3 c, Vec3 reach) const {
    float* b = bounds_.data() + (slot / kLanes) * kBlock + slot % kLanes;
#if defined(__SSE2__)
    // The three axes at once, each lane as the plain form below works it.
    __m128 centre = _mm_setr_ps(c.x, c.y, c.z, 0), r = _mm_setr_ps(reach.x, reach.y, reach.z, 0);
    __m128 size = _mm_and_ps(centre, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    __m128 margin = _mm_mul_ps(_mm_set1_ps(1e-4f), _mm_add_ps(size, r));
    alignas(16) float low[4], high[4];
    _mm_store_ps(low, _mm_sub_ps(_mm_sub_ps(centre, r), margin));
    _mm_store_ps(high, _mm_add_ps(_mm_add_ps(centre, r), margin));
    for (int k = 0; k < 3; ++k) {
        b[kLanes * k] = low[k];
        b[kLanes * (3 + k)] = high[k];
    }
#else
    for (int k = 0; k < 3; ++k) {
        float margin = 1e-4f * (std::fabs(c[k]) + reach[k]);
        b[kLanes * k] = c[k] - reach[k] - margin;
        b[kLanes * (3 + k)] = c[k] + reach[k] + margin;
    }
#endif
}

#if defined(CUPCAKE_WIDE_RAYS)
// The quick test below, eight boxes at a time: the same operations lane by lane.
__attribute__((target("avx"))) size_t Physics::quickTestsWide(const float* b, size_t n, const RayAxes& r,
                                                              uint32_t* hits) {
    static_assert(kLanes == 8);
    size_t count = 0;
    const __m256 inverse0 = _mm256_set1_ps(r.inverse[0]), inverse1 = _mm256_set1_ps(r.inverse[1]),
                 inverse2 = _mm256_set1_ps(r.inverse[2]);
    const __m256 enterShift0 = _mm256_set1_ps(r.enterShift[0]), enterShift1 = _mm256_set1_ps(r.enterShift[1]),
                 enterShift2 = _mm256_set1_ps(r.enterShift[2]);
    const __m256 leaveShift0 = _mm256_set1_ps(r.leaveShift[0]), leaveShift1 = _mm256_set1_ps(r.leaveShift[1]),
                 leaveShift2 = _mm256_set1_ps(r.leaveShift[2]);
    const size_t enter0 = r.enter[0], enter1 = r.enter[1], enter2 = r.enter[2];
    const size_t leave0 = r.leave[0], leave1 = r.leave[1], leave2 = r.leave[2];
    __m128i slots = _mm_setzero_si128(), four = _mm_set1_epi32(4);
    for (size_t at = 0; at < n; at += kLanes, b += kBlock) {
        __m256 near = _mm256_setzero_ps(), far = _mm256_set1_ps(kInfinity);
        near = _mm256_max_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(b + enter0), enterShift0), inverse0),
                             near);
        far = _mm256_min_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(b + leave0), leaveShift0), inverse0),
                            far);
        near = _mm256_max_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(b + enter1), enterShift1), inverse1),
                             near);
        far = _mm256_min_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(b + leave1), leaveShift1), inverse1),
                            far);
        near = _mm256_max_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(b + enter2), enterShift2), inverse2),
                             near);
        far = _mm256_min_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(b + leave2), leaveShift2), inverse2),
                            far);
        int passed = _mm256_movemask_ps(_mm256_cmp_ps(near, far, _CMP_NGT_UQ));
        int low = passed & 15, high = passed >> 4;
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(hits + count),
            _mm_add_epi32(slots, _mm_load_si128(reinterpret_cast<const __m128i*>(kPassing[low]))));
        count += kPassingCount[low];
        slots = _mm_add_epi32(slots, four);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(hits + count),
            _mm_add_epi32(slots, _mm_load_si128(reinterpret_cast<const __m128i*>(kPassing[high]))));
        count += kPassingCount[high];
        slots = _mm_add_epi32(slots, four);
    }
    while (count > 0 && hits[count - 1] >= n)
        --count;
    return count;
}
#endif

// A quick test against the world-aligned box around the shape, widened by far more than the float
// error of the exact test: by 1e-4 of the distances of the box and of the ray's origin from the
// world origin and the box's reach, and 1e-5. False only where the exact test cannot hit, so the
// result of a cast is the same with it or without it.
//
// Worked in float, four or eight boxes at a time. That stays on the safe side: each end of a box's span
// along the ray carries a few roundings of at most 2^-24 of the distances involved (the bounds and
// shifts, their sum, the inverse, the product), under 1e-6 of them, while the widening is 1e-4 of
// the same distances; so every span computed here holds the true span widened by more than 99% of
// the margins. Rounding keeps order, overflow to an infinity included, so the bound met first
// gives the start of the span without comparing the two ends. A value that is not a number sets no
// limit (the selects keep the running span), so it never rules a box out. The running span starts
// at the origin, which also drops boxes behind the ray; no axis has an early way out, so there is
// no branch to mispredict.
size_t Physics::quickTests(const RayAxes& r) const {
    size_t n = colliders_.size(), count = 0;
    const float* b = bounds_.data();
    uint32_t* hits = hits_.data();
#if defined(__SSE2__)
    __m128 inverse[3], enterShift[3], leaveShift[3];
    for (int k = 0; k < 3; ++k) {
        inverse[k] = _mm_set1_ps(r.inverse[k]);
        enterShift[k] = _mm_set1_ps(r.enterShift[k]);
        leaveShift[k] = _mm_set1_ps(r.leaveShift[k]);
    }
    const size_t enter0 = r.enter[0], enter1 = r.enter[1], enter2 = r.enter[2];
    const size_t leave0 = r.leave[0], leave1 = r.leave[1], leave2 = r.leave[2];
#if defined(CUPCAKE_WIDE_RAYS)
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx");
    }();
    if (wide) return quickTestsWide(b, n, r, hits);
#endif
    __m128i slots = _mm_setzero_si128(), step = _mm_set1_epi32(4);
    for (size_t at = 0; at < n; at += 4) {
        // Each block in two halves of four.
        const float* q = b + (at / kLanes) * kBlock + at % kLanes;
        __m128 near = _mm_setzero_ps(), far = _mm_set1_ps(kInfinity);
        // near = near < t ? t : near and far = t < far ? t : far, keeping the old where t is not a number.
        auto axis = [&](int k, size_t enter, size_t leave) {
            near =
                _mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(q + enter), enterShift[k]), inverse[k]), near);
            far = _mm_min_ps(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(q + leave), leaveShift[k]), inverse[k]), far);
        };
        axis(0, enter0, leave0), axis(1, enter1, leave1), axis(2, enter2, leave2);
        int passed = _mm_movemask_ps(_mm_cmpngt_ps(near, far));
        // Written whole, kept as far as the lanes passed: hits_ has room for a block past the end.
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(hits + count),
            _mm_add_epi32(slots, _mm_load_si128(reinterpret_cast<const __m128i*>(kPassing[passed]))));
        count += kPassingCount[passed];
        slots = _mm_add_epi32(slots, step);
    }
    // The lanes past the last box come last in the list.
    while (count > 0 && hits[count - 1] >= n)
        --count;
#else
    for (size_t at = 0; at < n; ++at) {
        const float* box = b + (at / kLanes) * kBlock + at % kLanes;
        float near = 0, far = kInfinity;
        for (int k = 0; k < 3; ++k) {
            float t1 = (box[r.enter[k]] + r.enterShift[k]) * r.inverse[k];
            float t2 = (box[r.leave[k]] + r.leaveShift[k]) * r.inverse[k];
            near = near < t1 ? t1 : near;
            far = t2 < far ? t2 : far;
        }
        if (!(near > far)) hits[count++] = uint32_t(at);
    }
#endif
    return count;
}

void Physics::refresh() const {
    if (!stale_) return;
    stale_ = false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        const Transform& t = *s.transform;
        uint32_t version = t.worldVersion();
        if (s.ready && s.version == version) continue;
        if (!s.ready) {
            // The size-only part of the box, kept until its centre or size changes.
            const Collider& c = *colliders_[i];
            s.centre = c.center_;
            s.half = {halfSize(c.size_.x), halfSize(c.size_.y), halfSize(c.size_.z)};
            s.plain = std::isfinite(s.centre.x) && std::isfinite(s.centre.y) && std::isfinite(s.centre.z) &&
                      s.half.x < 1e18f && s.half.y < 1e18f && s.half.z < 1e18f;
        }
        Vec3 at;
        if (s.plain && t.movedOnly(at)) {
            // What refreshShape finds on a transform that only moves: the centre moved by the
            // translation (the matrix's zeros times a finite centre add nothing) and the half sizes.
            storeBounds(i, {s.centre.x + at.x, s.centre.y + at.y, s.centre.z + at.z}, s.half);
        } else {
            const Collider::Shape& shape = colliders_[i]->shapeAt(t);
            Vec3 c = shape.box.center, r = shape.reach;
            // A centre not finite makes every slab of the exact test not a number (zeros times
            // infinity), and a half-axis whose square is no float makes its slab endless: no axis
            // may rule such a box out here either.
            if (!std::isfinite(c.x + c.y + c.z) ||
                !std::isfinite(shape.half[0] + shape.half[1] + shape.half[2]))
                c = r = {NAN, NAN, NAN};
            storeBounds(i, c, r);
        }
        s.version = version;
        s.ready = true;
    }
}

// The full shape of a box a ray came near. One that only moved is made from its slot as
// refreshShape would make it (the same centre: the matrix's zeros times a finite centre add
// nothing), without making the transform's matrix.
const Collider::Shape& Physics::nearShape(size_t slot, const Collider& c, const Transform& t) const {
    uint32_t version = t.worldVersion();
    if (c.shapeValid_ && c.shapeVersion_ == version) return c.shape_;
    const Slot& s = slots_[slot];
    Vec3 at;
    if (!s.ready || !s.plain || !t.movedOnly(at)) return c.refreshShape(t);
    Collider::Shape& shape = c.shape_;
    plainAxes(s.half, shape);
    shape.box.center = {s.centre.x + at.x, s.centre.y + at.y, s.centre.z + at.z};
    settleReach(shape);
    c.shapeValid_ = true;
    c.shapeVersion_ = version;
    return shape;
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
        Physics::settleReach(shape_);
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
    return shape_;
}

void Collider::shapeChanged() {
    shapeValid_ = false;
    if (world_) world_->noteChanged(slot_);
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
    slots_.push_back({.transform = &c->object().transform()});
    bounds_.resize((colliders_.size() + kLanes - 1) / kLanes * kBlock);
    hits_.resize(colliders_.size() + kLanes);
    c->shapeChanged();
    c->object().transform().watchers_ += 1;
}

void Physics::remove(Collider* c) {
    c->world_ = nullptr;
    if (Object* o = c->attachedObject()) o->transform().watchers_ -= 1;
    auto at = std::find(colliders_.begin(), colliders_.end(), c);
    if (at == colliders_.end()) return;
    // The later ones move up a slot; their bounds are made again at the next cast.
    size_t from = size_t(at - colliders_.begin());
    for (auto next = at + 1; next != colliders_.end(); ++next)
        (*next)->slot_ -= 1;
    colliders_.erase(at);
    slots_.erase(slots_.begin() + ptrdiff_t(from));
    for (size_t i = from; i < slots_.size(); ++i)
        slots_[i].ready = false;
    stale_ = true;
    bounds_.resize((colliders_.size() + kLanes - 1) / kLanes * kBlock);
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
        float origin = ray.origin[k], margin = 1e-4f * std::fabs(origin) + 1e-5f;
        float low = -origin - margin, high = -origin + margin;
        bool down = ray.direction[k] < 0;
        axes.enter[k] = kLanes * size_t(down ? 3 + k : k);
        axes.leave[k] = kLanes * size_t(down ? k : 3 + k);
        axes.enterShift[k] = down ? high : low;
        axes.leaveShift[k] = down ? low : high;
        axes.inverse[k] = ray.direction[k] == 0 ? kInfinity : 1.0f / ray.direction[k];
    }
    // The same for an origin not finite: no box is ruled out.
    if (!std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
        for (int k = 0; k < 3; ++k)
            axes.enterShift[k] = axes.leaveShift[k] = NAN;
    refresh();
    // The boxes first: most are far from the ray, and what usable() asks costs more than the
    // quick test. The same colliders pass both either way.
    size_t candidates = quickTests(axes);
    for (size_t k = 0; k < candidates; ++k) {
        Collider* c = colliders_[hits_[k]];
        Object* o = c->attachedObject();
        if (!o) continue;
        if (!c->enabled() || !c->isLive() || !o->activeInHierarchy() || !wanted(o->layer())) continue;
        auto t = hitShape(ray, nearShape(hits_[k], *c, o->transform()));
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
