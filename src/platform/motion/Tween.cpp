// The tween facility. Tweens are kept in creation order as packed columns: the timing and the end
// values every frame reads, apart from what only the rarer kinds need. Each frame, in creation
// order so that the later tween wins, the steady moves and scales (all three axes, begun, not in
// their last frame) are written at the eased fraction their timing gives, worked out once for
// each run of records started together; a run of moves of siblings goes through one tight loop
// that reads little more than the objects it writes. Every other tween takes the general path
// (beginning, partial axes, turns, jumps, punches, callbacks, the last frame). Finished records,
// and those whose object has gone, are compacted away after each step, so storage is reused and a
// frame allocates nothing.
// Time is counted in whole frames from the call, so timings are exact to the frame.
#include "platform/motion/Tween.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace platform::tween {

namespace {

constexpr double kEpsilon = 1e-9;
constexpr double kPi = 3.14159265358979323846;

enum class Kind : uint8_t { Move, Scale, RotateTo, RotateBy, Jump, Punch };

constexpr uint8_t kAllAxes = 0b111, kX = 0b001, kY = 0b010, kZ = 0b100;

// Callbacks live apart from the records: few tweens have them, and the step reads every record.
struct Callbacks {
    std::function<void()> onStart, onComplete;
};

// When a tween plays: read by every tween every frame.
struct Timing {
    uint64_t bornFrame = 0;
    double delay = 0, duration = 0;
    int32_t plays = 1; // -1: forever
    Kind kind = Kind::Move;
    uint8_t loopBits = 0, easeBits = 0; // the Loop and the Ease, in a byte each
    Loop loop() const { return static_cast<Loop>(loopBits); }
    Ease ease() const { return static_cast<Ease>(easeBits); }
};

// What only the general path reads.
struct Detail {
    uint8_t axes = kAllAxes;
    bool plainAngles = false; // RotateBy about z of an object turned about z only
    Vec3 to;                  // as asked: end value, or for RotateBy and Punch the turn or punch itself
    Quat fromRotation;
    float height = 0;
    int jumps = 1;
    int vibrato = 1;
    float elasticity = 1;
    std::unique_ptr<Callbacks> callbacks; // none when the tween has neither callback
};

// One tween as the general path sees it: references into the columns.
struct Row {
    const Timing& time;
    Detail& detail;
    Vec3& from; // read when the tween begins
    Vec3& end;  // where the first play ends
};

// Four floats, the last spare, so that a steady write works on whole registers.
typedef float Quad __attribute__((vector_size(16)));

inline Quad quad(Vec3 v) {
    return Quad{v.x, v.y, v.z, 0};
}

// What the steady pass reads of a steady move or scale besides its object: where it starts and
// how far it goes (end - from).
struct Lane {
    Quad from, change;
};

// The value at fraction s of the way (past 1 for incremental plays); the ends of the first play are
// `from` and `end` exactly, and far from the origin it keeps the precision of the positions.
inline Vec3 along(Vec3 from, Vec3 end, float s) {
    if (s == 1) return end;
    return {from.x + (end.x - from.x) * s, from.y + (end.y - from.y) * s, from.z + (end.z - from.z) * s};
}

Vec3 readValue(const Row& e, const Transform& t) {
    switch (e.time.kind) {
    case Kind::Move:
    case Kind::Jump:
        return t.position();
    case Kind::Scale:
    case Kind::Punch:
        return t.localScale();
    default:
        return t.euler();
    }
}

void writeValue(const Row& e, Transform& t, Vec3 v) {
    if (e.detail.axes != kAllAxes) {
        Vec3 current = readValue(e, t);
        for (int i = 0; i < 3; ++i)
            if (!(e.detail.axes & (1 << i))) v[i] = current[i];
    }
    switch (e.time.kind) {
    case Kind::Move:
    case Kind::Jump:
        return t.setPosition(v);
    case Kind::Scale:
    case Kind::Punch:
        return t.setLocalScale(v);
    default:
        return t.setEuler(v);
    }
}

void begin(Row& e, const Transform& t) {
    e.from = readValue(e, t);
    Detail& d = e.detail;
    switch (e.time.kind) {
    case Kind::RotateTo:
        for (int i = 0; i < 3; ++i)
            e.end[i] = shortestAngleTarget(e.from[i], d.to[i]);
        break;
    case Kind::RotateBy:
        e.end = e.from + d.to;
        d.plainAngles = e.from.x == 0 && e.from.y == 0 && d.to.x == 0 && d.to.y == 0;
        d.fromRotation = t.rotation();
        break;
    default:
        e.end = d.to;
    }
}

// Height fraction (0 to 1) of the arcs at path fraction f: a parabola per jump.
double arc(double f, int jumps) {
    double x = f * jumps;
    double p = x - std::floor(x);
    return 4 * p * (1 - p);
}

// Punch offset fraction at u: `vibrato` swings out, each followed by one back scaled by
// elasticity, amplitudes falling linearly to nothing at the end.
double punchCurve(double u, int vibrato, double elasticity) {
    if (u >= 1) return 0;
    int halves = 2 * vibrato;
    double x = u * halves;
    int k = std::min(static_cast<int>(x), halves - 1);
    double amplitude = 1.0 - double(k) / halves;
    return (k % 2 == 0 ? 1 : -elasticity) * amplitude * std::sin(kPi * (x - k));
}

// Writes the value at eased fraction f of a play that starts after `plays` incremental plays.
void apply(const Row& e, Transform& t, double f, int plays) {
    const Detail& d = e.detail;
    Vec3 value = along(e.from, e.end, static_cast<float>(plays + f));
    switch (e.time.kind) {
    case Kind::Jump:
        value.y += static_cast<float>(d.height * arc(f, d.jumps));
        break;
    case Kind::Punch:
        value = e.from + d.to * static_cast<float>(punchCurve(f, d.vibrato, d.elasticity));
        break;
    case Kind::RotateBy:
        if (!d.plainAngles) {
            Vec3 turn;
            for (int i = 0; i < 3; ++i)
                turn[i] = static_cast<float>(std::fmod(double(d.to[i]) * (plays + f), 360.0));
            return t.setEuler((Quat::fromEuler(turn) * d.fromRotation).toEuler());
        }
        break;
    default:
        break;
    }
    writeValue(e, t, value);
}

// The curve at p; the default curve and linear inline, written as the easing table writes them so
// that the values are the same to the bit.
inline double curve(Ease e, double p) {
    if (e == Ease::OutQuad) {
        double t = p < 0 ? 0 : p > 1 ? 1 : p;
        return 1 - (1 - t) * (1 - t);
    }
    if (e == Ease::Linear) return p < 0 ? 0 : p > 1 ? 1 : p;
    return ease(e, p);
}

// Where a tween stands `run` seconds after it began: the eased fraction of the current play, the
// plays before it that count (incremental loops), and whether the last play has ended.
struct Progress {
    double f;
    int plays;
    bool finished;
};

Progress progress(const Timing& e, double run) {
    int plays = e.plays;
    int play = 0;
    double u = 1;
    bool finished = e.duration <= 0;
    if (finished) {
        play = std::max(plays, 1) - 1;
    } else if (plays > 0 && run + kEpsilon >= plays * e.duration) {
        play = plays - 1;
        finished = true;
    } else {
        double x = run / e.duration;
        double y = x + kEpsilon;
        play = y >= 0 ? static_cast<int>(y) : static_cast<int>(std::floor(y)); // the floor, cheaply
        u = x - play < kEpsilon ? 0 : std::min(x - play, 1.0);                 // exact play boundaries
    }
    double p = e.loop() == Loop::Yoyo && play % 2 == 1 ? 1 - u : u;
    double f = e.kind == Kind::Punch ? p : curve(e.ease(), p);
    return {f, e.loop() == Loop::Incremental ? play : 0, finished};
}

// Sets the value for `run` seconds after the tween began; true once the last play has ended.
bool evaluate(const Row& e, Transform& t, double run) {
    Progress p = progress(e.time, run);
    apply(e, t, p.f, p.plays);
    return p.finished;
}

constexpr float kNotSteady = std::numeric_limits<float>::quiet_NaN();

// The fraction of the way a steady move or scale stands at in frame `now`: the arithmetic of
// progress() for a frame in the middle of its plays, to the bit. kNotSteady for any other frame
// (the last play ends, or run is before 0), which the general path then takes.
inline float steadyFraction(const Timing& e, uint64_t now) {
    double run = double(now - e.bornFrame) * Engine::kFrameSeconds - e.delay;
    if (e.plays > 0 && run + kEpsilon >= e.plays * e.duration) return kNotSteady;
    double x = run / e.duration;
    double y = x + kEpsilon;
    if (y < 0) return kNotSteady;
    int play = static_cast<int>(y);
    double w = x - play;
    double u = w < kEpsilon ? 0 : std::min(w, 1.0);
    double p = e.loop() == Loop::Yoyo && play % 2 == 1 ? 1 - u : u;
    return static_cast<float>((e.loop() == Loop::Incremental ? play : 0) + curve(e.ease(), p));
}

// Timings that give the same fraction in every frame: the same fields, to the bit.
inline bool sameTiming(const Timing& a, const Timing& b) {
    return a.bornFrame == b.bornFrame &&
           std::bit_cast<uint64_t>(a.delay) == std::bit_cast<uint64_t>(b.delay) &&
           std::bit_cast<uint64_t>(a.duration) == std::bit_cast<uint64_t>(b.duration) && a.plays == b.plays &&
           a.loopBits == b.loopBits && a.easeBits == b.easeBits;
}

// Where one parent puts its children: under a parent whose world matrix only moves, a child's local
// position is its world position less the parent's translation, as setPosition works it out.
struct ParentOffset {
    const Object* parent; // of the transform looked at (nullptr: none); an address no object has
                          // when its matrix does more than move
    Vec3 offset;

    explicit ParentOffset(const Transform& t) : parent(t.parent()) {
        if (!parent) return;
        const Transform& pt = parent->transform();
        if (pt.worldOnlyMoves()) {
            const Mat4& m = pt.worldMatrix();
            offset = {m.m[12], m.m[13], m.m[14]};
        } else
            parent = reinterpret_cast<const Object*>(alignof(Object) / 2);
    }
};

// How many records ahead the step asks for the objects it will write.
constexpr size_t kAhead = 32;

// State bits of a record.
// kSteady: a move or scale of all three axes that has begun; kScaling: a scale; kSameTiming: the
// same timing as the record before it.
constexpr uint8_t kBegun = 1, kFinished = 2, kDead = 4, kSteady = 8, kScaling = 16, kSameTiming = 32;

class TweenSystem final : public System {
  public:
    explicit TweenSystem(Engine& engine) : engine_(engine) { reserve(settings_.capacity); }

    void init(const Settings& s) {
        if (initialised_) return;
        initialised_ = true;
        settings_ = s;
        reserve(s.capacity);
    }

    Id add(const ObjectRef& target, Kind kind, double duration, Detail detail, Options&& o, Transform& t) {
        Timing time;
        time.bornFrame = engine_.frame();
        // Whole frames, as every delay: the tween starts in frame f + round(delay x 60).
        time.delay = double(Engine::delayFrames(o.delay)) * Engine::kFrameSeconds;
        time.duration = duration;
        time.plays = o.loops < 0 ? -1 : std::max(1, o.loops);
        time.loopBits = static_cast<uint8_t>(o.loop);
        time.easeBits = static_cast<uint8_t>(o.ease.value_or(settings_.defaultEase));
        time.kind = kind;
        if (o.onStart || o.onComplete)
            detail.callbacks.reset(new Callbacks{std::move(o.onStart), std::move(o.onComplete)});
        Id id = nextId_++;
        target_.push_back(target);
        object_.push_back(target.get());
        from_.emplace_back();
        lanes_.emplace_back();
        timing_.push_back(time);
        end_.emplace_back();
        state_.push_back(sameAsBefore(timing_.size() - 1) ? kSameTiming : 0);
        detail_.push_back(std::move(detail));
        ids_.push_back(id);
        if (duration == 0 && time.delay == 0) {
            size_t i = size() - 1;
            Row row = rowAt(i);
            begin(row, t);
            state_[i] |= kBegun | (evaluate(row, t, 0) ? kFinished : 0);
        }
        return id;
    }

    bool running(Id id) const {
        // Ids grow with creation order, which compaction keeps.
        auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
        return it != ids_.end() && *it == id && !(state_[size_t(it - ids_.begin())] & kDead);
    }

    void advance(double) override {
        uint64_t now = engine_.frame();
        size_t batched = size();
        // Tweens started together with the same settings stand at the same fraction: it is worked
        // out once for the run of them (the first steady one of the run after a change).
        float fraction = kNotSteady;
        bool known = false;
        bool anyDead = false;
        // Unless the engine has let objects go since the last step, every object still there is
        // in memory, and its own flag tells whether it is asked to go.
        uint64_t releases = engine_.objectReleases();
        bool recheck = releases != releasesSeen_;
        // By index: callbacks may start tweens, which join this same step.
        for (size_t i = 0; i < size(); ++i) {
            // The steady moves from here on, in a loop that calls nothing out; it stops at the first
            // record that needs more.
            if (i < batched && !recheck) {
                i = steadyRun(i, batched, now, fraction, known);
                if (i >= batched) continue;
            }
            // The objects lie wherever they were made: ask for them well before they are written.
            if (i + kAhead < batched) {
                __builtin_prefetch(object_[i + kAhead]); // its flags and the transform's fields
            }
            uint8_t state = state_[i];
            known &= (state & kSameTiming) != 0;
            if (state & kDead) continue;
            // Most objects are plainly alive; the handle settles the rest (asked to go this frame).
            Object* o = object_[i];
            if (recheck || o->destroyed()) o = target_[i].get();
            if (!o) {
                state_[i] |= kDead;
                anyDead = true;
                continue;
            }
            if ((state & kSteady) && i < batched) {
                if (!known) fraction = steadyFraction(timing_[i], now), known = true;
                if (!std::isnan(fraction)) {
                    writeSteady(*o, state, lanes_[i], end_[i], fraction);
                    continue;
                }
            }
            anyDead |= step(i, *o, now);
            // A callback may have loaded a scene.
            recheck |= engine_.objectReleases() != releases;
        }
        releasesSeen_ = engine_.objectReleases();
        if (anyDead) compact();
    }

  private:
    size_t size() const { return state_.size(); }

    // Writes the steady moves and scales of records `i` onwards whose objects are plainly alive and
    // present; returns the first record it leaves to the general path (or `end`).
    size_t steadyRun(size_t i, size_t end, uint64_t now, float& fraction, bool& known) {
        const uint8_t* state = state_.data();
        Object* const* object = object_.data();
        const Timing* timing = timing_.data();
        while (i < end) {
            uint8_t st = state[i];
            bool same = (st & kSameTiming) != 0;
            if (st & kDead) {
                known &= same;
                ++i;
                continue;
            }
            Object* o = object[i];
            if (!(st & kSteady) || o->destroyed()) return i;
            if (!(known & same)) {
                float f = steadyFraction(timing[i], now);
                if (std::isnan(f)) return i;
                fraction = f, known = true;
            } else if (std::isnan(fraction)) {
                return i;
            }
            // This record, written in full, and the run after it at the same fraction.
            writeSteady(*o, st, lanes_[i], end_[i], fraction);
            ++i;
            if (st & kScaling) continue;
            if (i < end && state[i] == kMoveRun && !object[i]->destroyed()) {
                ParentOffset parents(o->transform());
                i = fraction == 1 ? writeMoves<true>(i, end, fraction, parents)
                                  : writeMoves<false>(i, end, fraction, parents);
            }
        }
        return i;
    }

    // What a steady move whose timing is that of the record before it has for state.
    static constexpr uint8_t kMoveRun = kBegun | kSteady | kSameTiming;

    // The loop every frame spends its time in. Writes record i, a kMoveRun whose object is plainly
    // alive, and those after it like it, while each object is under the parent given; returns the
    // first record it leaves. A write here moves the object and what is under it, never the
    // parent, so the parent's offset holds for the whole loop.
    template <bool kAtEnd>
    [[gnu::noinline]] size_t writeMoves(size_t i, size_t end, float fraction, const ParentOffset& parents) {
        MoveRun run{state_.data(), object_.data(), lanes_.data(),        end_.data(),
                    end,           parents.parent, quad(parents.offset), Quad{} + fraction};
        Object* o = run.object[i];
        // Asking for the objects well before they are written, then the last few.
        size_t ahead = end > kAhead ? end - kAhead : 0;
        while (i < ahead) {
            __builtin_prefetch(run.object[i + kAhead]);
            if (!writeMove<kAtEnd, false>(run, i, o)) return i;
        }
        while (writeMove<kAtEnd, true>(run, i, o)) {
        }
        return i;
    }

    // What writeMoves reads, in one place for its steps.
    struct MoveRun {
        const uint8_t* state;
        Object* const* object;
        const Lane* lane;
        const Vec3* last;
        size_t end;
        const Object* parent;
        Quad offset, fraction;
    };

    // Writes record i, whose object is o; false when the run ends before the next record, else i and
    // o are the next one's. Away from the end (not kNearEnd) the next record is known to be there.
    template <bool kAtEnd, bool kNearEnd>
    [[gnu::always_inline]] static bool writeMove(const MoveRun& run, size_t& i, Object*& o) {
        Transform& t = o->transform();
        if (t.parent() != run.parent) return false;
        Quad value = kAtEnd ? quad(run.last[i]) : run.lane[i].from + run.lane[i].change * run.fraction;
        Quad q = value - run.offset;
        Vec3 local{q[0], q[1], q[2]};
        if (t.movesAlone()) [[likely]]
            t.setLocalPosition(local);
        else
            writeTold(t, local);
        ++i;
        if (kNearEnd && i == run.end) return false;
        if (run.state[i] != kMoveRun) return false;
        o = run.object[i];
        return !o->destroyed();
    }

    // A write that tells the colliders on the object or its children, out of the loop's way.
    [[gnu::noinline, gnu::cold]] static void writeTold(Transform& t, Vec3 local) {
        t.setLocalPosition(local);
    }

    // A steady move or scale at a fraction of its play: the end itself at the end of a play, as
    // along() gives it.
    static void writeSteady(Object& o, uint8_t state, const Lane& l, const Vec3& end, float fraction) {
        Quad q = l.from + l.change * fraction;
        Vec3 value = fraction == 1 ? end : Vec3{q[0], q[1], q[2]};
        if (state & kScaling)
            o.transform().setLocalScale(value);
        else
            o.transform().setPosition(value);
    }
    Row rowAt(size_t i) { return {timing_[i], detail_[i], from_[i], end_[i]}; }

    void reserve(size_t n) {
        target_.reserve(n), object_.reserve(n), timing_.reserve(n), from_.reserve(n), end_.reserve(n),
            lanes_.reserve(n);
        state_.reserve(n), detail_.reserve(n), ids_.reserve(n);
    }

    // The general path for record i; true when the record is done with.
    bool step(size_t i, Object& o, uint64_t now) {
        const Timing& time = timing_[i];
        double elapsed = double(now - time.bornFrame) * Engine::kFrameSeconds;
        if (!(state_[i] & kBegun)) {
            if (elapsed + kEpsilon < time.delay) return false;
            Row row = rowAt(i);
            begin(row, o.transform());
            state_[i] |= kBegun;
        }
        if (!(state_[i] & kFinished) && evaluate(rowAt(i), o.transform(), elapsed - time.delay))
            state_[i] |= kFinished;
        // The callbacks stay put while a callback's new tweens move the records.
        Callbacks* calls = detail_[i].callbacks.get();
        if (calls && calls->onStart) call(calls->onStart);
        if (state_[i] & kFinished) {
            state_[i] |= kDead;
            if (calls && calls->onComplete) call(calls->onComplete);
            return true;
        }
        Kind kind = timing_[i].kind;
        if ((kind == Kind::Move || kind == Kind::Scale) && detail_[i].axes == kAllAxes) {
            state_[i] |= kSteady | (kind == Kind::Scale ? kScaling : 0);
            lanes_[i] = {quad(from_[i]), quad(end_[i] - from_[i])};
        }
        return false;
    }

    void compact() {
        size_t j = 0;
        for (size_t i = 0; i < size(); ++i) {
            if (state_[i] & kDead) continue;
            if (i != j) {
                target_[j] = std::move(target_[i]);
                object_[j] = object_[i];
                from_[j] = from_[i];
                lanes_[j] = lanes_[i];
                timing_[j] = timing_[i];
                end_[j] = end_[i];
                state_[j] = state_[i];
                detail_[j] = std::move(detail_[i]);
                ids_[j] = ids_[i];
            }
            ++j;
        }
        target_.resize(j), object_.resize(j), timing_.resize(j), from_.resize(j), end_.resize(j),
            lanes_.resize(j);
        state_.resize(j), detail_.resize(j), ids_.resize(j);
        // Neighbours have changed.
        for (size_t i = 0; i < j; ++i)
            state_[i] = uint8_t((state_[i] & ~kSameTiming) | (sameAsBefore(i) ? kSameTiming : 0));
    }

    bool sameAsBefore(size_t i) const { return i > 0 && sameTiming(timing_[i], timing_[i - 1]); }

    // Moves the callback out first: it may add tweens and so move the records.
    void call(std::function<void()>& slot) {
        std::function<void()> f = std::move(slot);
        slot = nullptr;
        engine_.guard(f);
    }

    Engine& engine_;
    Settings settings_;
    bool initialised_ = false;
    // The records, one row each across these columns, in creation order.
    std::vector<ObjectRef> target_;
    std::vector<Object*> object_; // the same, unchecked: read while no object has been let go
    std::vector<Timing> timing_;
    std::vector<Vec3> from_, end_;
    std::vector<Lane> lanes_; // of steady records
    std::vector<uint8_t> state_;
    std::vector<Detail> detail_;
    std::vector<Id> ids_;
    Id nextId_ = 1;
    uint64_t releasesSeen_ = 0; // the engine's count of releases at the last step
};

bool badTime(double seconds) {
    return !std::isfinite(seconds) || seconds < 0;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Checks the common settings and files the record; logs and returns 0 on bad input.
Id start(const char* what, Target& target, Kind kind, Detail d, double duration, Options& o) {
    Object& object = target.ref.checked();
    Engine& engine = object.engine();
    std::string problem;
    if (badTime(duration))
        problem = "duration " + number(duration) + " is not a time of 0 s or more";
    else if (badTime(o.delay))
        problem = "delay " + number(o.delay) + " is not a time of 0 s or more";
    else if (kind == Kind::Jump && d.jumps < 1)
        problem = "jump count " + std::to_string(d.jumps) + " is below 1";
    else if (kind == Kind::Punch && d.vibrato < 1)
        problem = "vibrato " + std::to_string(d.vibrato) + " is below 1";
    else if (kind == Kind::Punch && !(d.elasticity >= 0 && d.elasticity <= 1))
        problem = "elasticity " + number(d.elasticity) + " is outside 0 to 1";
    if (!problem.empty()) {
        engine.logError(std::string(what) + " on \"" + object.name() + "\": " + problem);
        return 0;
    }
    return engine.system<TweenSystem>().add(target.ref, kind, duration, std::move(d), std::move(o),
                                            object.transform());
}

Detail detail(Vec3 to, uint8_t axes = kAllAxes) {
    Detail d;
    d.to = to;
    d.axes = axes;
    return d;
}

} // namespace

Id move(Target target, Vec3 world, double duration, Options options) {
    return start("move", target, Kind::Move, detail(world), duration, options);
}

Id moveX(Target target, float x, double duration, Options options) {
    return start("moveX", target, Kind::Move, detail({x, 0, 0}, kX), duration, options);
}

Id moveY(Target target, float y, double duration, Options options) {
    return start("moveY", target, Kind::Move, detail({0, y, 0}, kY), duration, options);
}

Id scale(Target target, Vec3 local, double duration, Options options) {
    return start("scale", target, Kind::Scale, detail(local), duration, options);
}

Id scaleX(Target target, float x, double duration, Options options) {
    return start("scaleX", target, Kind::Scale, detail({x, 0, 0}, kX), duration, options);
}

Id rotateTo(Target target, Vec3 worldEuler, double duration, Options options) {
    return start("rotateTo", target, Kind::RotateTo, detail(worldEuler), duration, options);
}

Id rotateZTo(Target target, float worldZ, double duration, Options options) {
    return start("rotateZTo", target, Kind::RotateTo, detail({0, 0, worldZ}, kZ), duration, options);
}

Id rotateBy(Target target, Vec3 degrees, double duration, Options options) {
    return start("rotateBy", target, Kind::RotateBy, detail(degrees), duration, options);
}

Id jump(Target target, Vec3 worldEnd, float height, int jumps, double duration, Options options) {
    Detail d = detail(worldEnd);
    d.height = height;
    d.jumps = jumps;
    return start("jump", target, Kind::Jump, std::move(d), duration, options);
}

Id punchScale(Target target, Vec3 punch, double duration, int vibrato, float elasticity, Options options) {
    Detail d = detail(punch);
    d.vibrato = vibrato;
    d.elasticity = elasticity;
    return start("punchScale", target, Kind::Punch, std::move(d), duration, options);
}

void init(Settings settings) {
    Engine::current().system<TweenSystem>().init(settings);
}

bool running(Id id) {
    return id != 0 && Engine::current().system<TweenSystem>().running(id);
}

void install(Engine& engine) {
    engine.addSystem<TweenSystem>(engine);
}

} // namespace platform::tween
