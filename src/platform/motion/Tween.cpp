// The tween facility: one vector of tween records in creation order, stepped once a frame. Finished
// records, and those whose object has gone, are compacted away after each step, so storage is
// reused and a frame allocates nothing.
// Time is counted in whole frames from the call, so timings are exact to the frame.
#include "platform/motion/Tween.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Laid out for the step: what it reads every frame comes first.
struct Entry {
    ObjectRef target;
    Vec3 from; // read when the tween begins
    Vec3 end;  // where the first play ends
    uint64_t bornFrame = 0;
    double delay = 0, duration = 0;
    int loops = 1; // -1: forever
    Kind kind = Kind::Move;
    uint8_t axes = kAllAxes;
    Loop loop = Loop::Restart;
    Ease ease = Ease::OutQuad;
    bool begun = false, finished = false, dead = false;
    bool plainAngles = false; // RotateBy about z of an object turned about z only
    Vec3 to;                  // as asked: end value, or for RotateBy and Punch the turn or punch itself
    Quat fromRotation;
    float height = 0;
    int jumps = 1;
    int vibrato = 1;
    float elasticity = 1;
    Id id = 0;
    std::unique_ptr<Callbacks> callbacks; // none when the tween has neither callback
};

Vec3 readValue(const Entry& e, const Transform& t) {
    switch (e.kind) {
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

void writeValue(const Entry& e, Transform& t, Vec3 v) {
    if (e.axes != kAllAxes) {
        Vec3 current = readValue(e, t);
        for (int i = 0; i < 3; ++i)
            if (!(e.axes & (1 << i))) v[i] = current[i];
    }
    switch (e.kind) {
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

void begin(Entry& e, const Transform& t) {
    e.begun = true;
    e.from = readValue(e, t);
    switch (e.kind) {
    case Kind::RotateTo:
        for (int i = 0; i < 3; ++i)
            e.end[i] = shortestAngleTarget(e.from[i], e.to[i]);
        break;
    case Kind::RotateBy:
        e.end = e.from + e.to;
        e.plainAngles = e.from.x == 0 && e.from.y == 0 && e.to.x == 0 && e.to.y == 0;
        e.fromRotation = t.rotation();
        break;
    default:
        e.end = e.to;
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
void apply(const Entry& e, Transform& t, double f, int plays) {
    // Weighted so that the ends of the first play are `from` and `end` exactly.
    auto s = static_cast<float>(plays + f);
    Vec3 along = e.from * (1 - s) + e.end * s;
    switch (e.kind) {
    case Kind::Jump:
        along.y += static_cast<float>(e.height * arc(f, e.jumps));
        break;
    case Kind::Punch:
        along = e.from + e.to * static_cast<float>(punchCurve(f, e.vibrato, e.elasticity));
        break;
    case Kind::RotateBy:
        if (!e.plainAngles) {
            Vec3 turn;
            for (int i = 0; i < 3; ++i)
                turn[i] = static_cast<float>(std::fmod(double(e.to[i]) * (plays + f), 360.0));
            return t.setEuler((Quat::fromEuler(turn) * e.fromRotation).toEuler());
        }
        break;
    default:
        break;
    }
    writeValue(e, t, along);
}

// The curve at p; the default curve and linear inline, written as the easing table writes them so
// that the values are the same to the bit.
double curve(Ease e, double p) {
    if (e == Ease::OutQuad) {
        double t = p < 0 ? 0 : p > 1 ? 1 : p;
        return 1 - std::pow(1 - t, 2);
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

Progress progress(const Entry& e, double run) {
    int plays = e.loops < 0 ? -1 : std::max(1, e.loops);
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
    double p = e.loop == Loop::Yoyo && play % 2 == 1 ? 1 - u : u;
    double f = e.kind == Kind::Punch ? p : curve(e.ease, p);
    return {f, e.loop == Loop::Incremental ? play : 0, finished};
}

// Sets the value for `run` seconds after the tween began; true once the last play has ended.
bool evaluate(const Entry& e, Transform& t, double run) {
    Progress p = progress(e, run);
    // Moves and scales of all three axes are most tweens: written straight, as apply() would.
    if (e.axes == kAllAxes && (e.kind == Kind::Move || e.kind == Kind::Scale)) {
        auto s = static_cast<float>(p.plays + p.f);
        Vec3 along = e.from * (1 - s) + e.end * s;
        if (e.kind == Kind::Move)
            t.setPosition(along);
        else
            t.setLocalScale(along);
    } else {
        apply(e, t, p.f, p.plays);
    }
    return p.finished;
}

// The frame of a move or scale of all three axes in the middle of its plays, which is most frames
// of most tweens: the arithmetic of progress() and apply() for that case alone, to the bit. False,
// touching nothing, when the frame is another case (the last play ends, or run is before 0).
bool steadyFrame(const Entry& e, Transform& t, double run) {
    int plays = e.loops < 0 ? -1 : std::max(1, e.loops);
    if (plays > 0 && run + kEpsilon >= plays * e.duration) return false;
    double x = run / e.duration;
    double y = x + kEpsilon;
    if (y < 0) return false;
    int play = static_cast<int>(y);
    double w = x - play;
    double u = w < kEpsilon ? 0 : std::min(w, 1.0);
    double p = e.loop == Loop::Yoyo && play % 2 == 1 ? 1 - u : u;
    auto s = static_cast<float>((e.loop == Loop::Incremental ? play : 0) + curve(e.ease, p));
    Vec3 along = e.from * (1 - s) + e.end * s;
    if (e.kind == Kind::Move)
        t.setPosition(along);
    else
        t.setLocalScale(along);
    return true;
}

class TweenSystem final : public System {
  public:
    explicit TweenSystem(Engine& engine) : engine_(engine) { tweens_.reserve(settings_.capacity); }

    void init(const Settings& s) {
        if (initialised_) return;
        initialised_ = true;
        settings_ = s;
        tweens_.reserve(s.capacity);
    }

    Id add(Entry e, Options&& o, Transform& t) {
        e.id = nextId_++;
        // Whole frames, as every delay: the tween starts in frame f + round(delay x 60).
        e.delay = double(Engine::delayFrames(o.delay)) * Engine::kFrameSeconds;
        e.loops = o.loops;
        e.loop = o.loop;
        e.ease = o.ease.value_or(settings_.defaultEase);
        if (o.onStart || o.onComplete)
            e.callbacks.reset(new Callbacks{std::move(o.onStart), std::move(o.onComplete)});
        e.bornFrame = engine_.frame();
        if (e.duration == 0 && e.delay == 0) {
            begin(e, t);
            e.finished = evaluate(e, t, 0);
        }
        tweens_.push_back(std::move(e));
        return tweens_.back().id;
    }

    bool running(Id id) const {
        return std::any_of(tweens_.begin(), tweens_.end(),
                           [&](const Entry& e) { return e.id == id && !e.dead; });
    }

    void advance(double) override {
        uint64_t now = engine_.frame();
        bool anyDead = false;
        // By index: callbacks may start tweens, which join this same step.
        for (size_t i = 0; i < tweens_.size(); ++i) {
            Entry* e = &tweens_[i];
            if (e->dead) continue;
            Object* o = e->target.get();
            if (!o) {
                e->dead = anyDead = true;
                continue;
            }
            double elapsed = double(now - e->bornFrame) * Engine::kFrameSeconds;
            if (e->begun && !e->finished && e->axes == kAllAxes &&
                (e->kind == Kind::Move || e->kind == Kind::Scale) &&
                (!e->callbacks || !e->callbacks->onStart) &&
                steadyFrame(*e, o->transform(), elapsed - e->delay))
                continue;
            if (!e->begun) {
                if (elapsed + kEpsilon < e->delay) continue;
                begin(*e, o->transform());
            }
            if (!e->finished) e->finished = evaluate(*e, o->transform(), elapsed - e->delay);
            // The callbacks stay put while a callback's new tweens move the records.
            Callbacks* calls = e->callbacks.get();
            if (calls && calls->onStart) {
                call(calls->onStart);
                e = &tweens_[i];
            }
            if (e->finished) {
                e->dead = anyDead = true;
                if (calls && calls->onComplete) call(calls->onComplete);
            }
        }
        if (anyDead) std::erase_if(tweens_, [](const Entry& e) { return e.dead; });
    }

  private:
    // Moves the callback out first: it may add tweens and so move the records.
    void call(std::function<void()>& slot) {
        std::function<void()> f = std::move(slot);
        slot = nullptr;
        engine_.guard(f);
    }

    Engine& engine_;
    Settings settings_;
    bool initialised_ = false;
    std::vector<Entry> tweens_;
    Id nextId_ = 1;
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
Id start(const char* what, Target& target, Entry e, double duration, Options& o) {
    Object& object = target.ref.checked();
    Engine& engine = object.engine();
    std::string problem;
    if (badTime(duration))
        problem = "duration " + number(duration) + " is not a time of 0 s or more";
    else if (badTime(o.delay))
        problem = "delay " + number(o.delay) + " is not a time of 0 s or more";
    else if (e.kind == Kind::Jump && e.jumps < 1)
        problem = "jump count " + std::to_string(e.jumps) + " is below 1";
    else if (e.kind == Kind::Punch && e.vibrato < 1)
        problem = "vibrato " + std::to_string(e.vibrato) + " is below 1";
    else if (e.kind == Kind::Punch && !(e.elasticity >= 0 && e.elasticity <= 1))
        problem = "elasticity " + number(e.elasticity) + " is outside 0 to 1";
    if (!problem.empty()) {
        engine.logError(std::string(what) + " on \"" + object.name() + "\": " + problem);
        return 0;
    }
    e.target = target.ref;
    e.duration = duration;
    return engine.system<TweenSystem>().add(std::move(e), std::move(o), object.transform());
}

Entry entry(Kind kind, Vec3 to, uint8_t axes = kAllAxes) {
    Entry e;
    e.kind = kind;
    e.to = to;
    e.axes = axes;
    return e;
}

} // namespace

Id move(Target target, Vec3 world, double duration, Options options) {
    return start("move", target, entry(Kind::Move, world), duration, options);
}

Id moveX(Target target, float x, double duration, Options options) {
    return start("moveX", target, entry(Kind::Move, {x, 0, 0}, kX), duration, options);
}

Id moveY(Target target, float y, double duration, Options options) {
    return start("moveY", target, entry(Kind::Move, {0, y, 0}, kY), duration, options);
}

Id scale(Target target, Vec3 local, double duration, Options options) {
    return start("scale", target, entry(Kind::Scale, local), duration, options);
}

Id scaleX(Target target, float x, double duration, Options options) {
    return start("scaleX", target, entry(Kind::Scale, {x, 0, 0}, kX), duration, options);
}

Id rotateTo(Target target, Vec3 worldEuler, double duration, Options options) {
    return start("rotateTo", target, entry(Kind::RotateTo, worldEuler), duration, options);
}

Id rotateZTo(Target target, float worldZ, double duration, Options options) {
    return start("rotateZTo", target, entry(Kind::RotateTo, {0, 0, worldZ}, kZ), duration, options);
}

Id rotateBy(Target target, Vec3 degrees, double duration, Options options) {
    return start("rotateBy", target, entry(Kind::RotateBy, degrees), duration, options);
}

Id jump(Target target, Vec3 worldEnd, float height, int jumps, double duration, Options options) {
    Entry e = entry(Kind::Jump, worldEnd);
    e.height = height;
    e.jumps = jumps;
    return start("jump", target, std::move(e), duration, options);
}

Id punchScale(Target target, Vec3 punch, double duration, int vibrato, float elasticity, Options options) {
    Entry e = entry(Kind::Punch, punch);
    e.vibrato = vibrato;
    e.elasticity = elasticity;
    return start("punchScale", target, std::move(e), duration, options);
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
