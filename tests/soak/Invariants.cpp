// The soak's checks. Everything is read through the public surface of the engine and the game, the
// way a tool outside the engine would see it: the object list, handles, lookups and the log.
#include "soak/Invariants.h"

#include "platform/core/Log.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace soak {

using platform::Engine;
using platform::Object;

namespace {

// Error lines the game's own rules produce when the player is quick, as the failure rule says
// (the step stops, the game goes on); the soak prints their counts in every summary.
struct Expected {
    int scene;
    const char* line;
    const char* why;
};
constexpr Expected kExpectedErrors[] = {
    // The oven's hint is shown by a delayed call 0.5 s after the scene starts, and the tray's drop
    // destroys it: a tray dropped within 0.5 s leaves the delayed call nothing to show.
    {3, "error: no active object named \"hand\"", "tray dropped before the hint was shown"},
    // The finish removes the ear and eye holders' animators; a copy still jumping (1 s after a
    // variant press) lands afterwards and asks its holder's animator to start.
    {6, "error: object \"Kan\" has no KeyframeAnimator", "an ear copy landed after the finish"},
    {6, "error: object \"Eye\" has no KeyframeAnimator", "an eye copy landed after the finish"},
    // Cells count before a cream is chosen; a cupcake covered that early loses the bag's follower,
    // which the cream's arrival then asks to start.
    {5, "error: object \"Pipe\" has no FollowMouseA", "the cupcake was covered before a cream was chosen"},
};

bool expected(int scene, std::string_view line) {
    for (const Expected& e : kExpectedErrors)
        if (e.scene == scene && line == e.line) return true;
    return false;
}

std::string frameText(const Engine& engine, int scene) {
    char text[64];
    std::snprintf(text, sizeof text, "frame %llu (scene %d)", static_cast<unsigned long long>(engine.frame()),
                  scene);
    return text;
}

bool finite(platform::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Invariants::State Invariants::read() {
    auto& g = game::GameManager::Instance();
    return {g.check, g.A,    g.B,    g.C,     g.D,    g.E,     g.F,
            g.EggA,  g.EggB, g.Anim, g.Pipe1, g.Cake, g.cream, g.CountRay};
}

void Invariants::start(Engine& engine) {
    state_ = read();
    scene_ = engine.sceneIndex();
    builds_ = scenes_.builds();
    fresh_ = true;
    tracked_.clear();
    known_.clear();
    goneNames_.clear();
    engine.log().clear();
}

void Invariants::logLines(Engine& engine, const std::string& where) {
    for (const std::string& line : engine.log().lines()) {
        if (line.rfind("error:", 0) != 0) continue;
        auto& seen = expected(scene_, line) ? expected_[line] : errors_[line];
        if (seen.count++ == 0) seen.first = where;
    }
    // Read once: memory stays flat however long the run.
    engine.log().clear();
}

void Invariants::setContext(const std::vector<std::string>& actions) {
    for (auto& [line, seen] : errors_)
        if (seen.context.empty()) seen.context = actions;
}

std::optional<Violation> Invariants::rules(const State& b, const State& a, int scene, bool fresh,
                                           const std::string& where) {
    auto broken = [&](const std::string& what) { return Violation{where + ": " + what}; };
    auto number = [](int32_t v) { return std::to_string(v); };
    if (a.check != b.check) return broken("GameManager.check changed; nothing writes it");
    if (a.Pipe1 < b.Pipe1)
        return broken("Pipe1 went down from " + number(b.Pipe1) + " to " + number(a.Pipe1));
    if (a.Pipe1 != b.Pipe1 && scene != 2) return broken("Pipe1 changed outside the mould scene");

    const bool kb[] = {b.A, b.B, b.C, b.D, b.E, b.F, b.EggA, b.EggB, b.Anim};
    const bool ka[] = {a.A, a.B, a.C, a.D, a.E, a.F, a.EggA, a.EggB, a.Anim};
    const char* names[] = {"A", "B", "C", "D", "E", "F", "EggA", "EggB", "Anim"};
    for (int i = 0; i < 9; ++i) {
        std::string flag = std::string("kitchen flag ") + names[i];
        if (scene != 1 && ka[i] != kb[i]) return broken(flag + " changed outside the kitchen");
        if (scene == 1 && fresh && ka[i]) return broken(flag + " still set after the kitchen's activation");
        if (scene == 1 && !fresh && kb[i] && !ka[i]) return broken(flag + " went back to false");
    }

    if (a.Cake != b.Cake && scene != 4) return broken("Cake changed outside the cupcake choice");
    if (a.Cake < 0) return broken("Cake is " + number(a.Cake));
    if (scene == 4 && fresh && a.Cake != 0)
        return broken("Cake not reset by the cupcake choice's activation");

    if (a.cream != b.cream && scene != 5) return broken("cream changed outside the frosting");
    if (a.cream < 0) return broken("cream is " + number(a.cream));
    if (scene == 5 && fresh && a.cream != 0) return broken("cream not reset on entering the frosting");

    if (a.CountRay < 0 || a.CountRay > 31)
        return broken("CountRay is " + number(a.CountRay) + ", outside 0 to 31");
    if (a.CountRay != b.CountRay && scene != 5) return broken("CountRay changed outside the frosting");
    // At most one cell a physics step, and at most two steps a frame.
    if (scene == 5 && fresh && a.CountRay > 2)
        return broken("CountRay " + number(a.CountRay) + " after entering the frosting: not reset");
    if (scene == 5 && !fresh && (a.CountRay < b.CountRay || a.CountRay > b.CountRay + 2))
        return broken("CountRay moved from " + number(b.CountRay) + " to " + number(a.CountRay) +
                      " in one frame");
    return std::nullopt;
}

std::optional<Violation> Invariants::objects(Engine& engine, const std::string& where) {
    auto broken = [&](const std::string& what) { return Violation{where + ": " + what}; };
    std::vector<Object*> live;
    std::unordered_set<const Object*> liveSet;
    engine.forEachObject([&](Object& o) {
        live.push_back(&o);
        liveSet.insert(&o);
    });

    // Every object that exists after a frame is whole: not marked for destruction, placed at a finite
    // point, and each of its components attached.
    std::unordered_map<std::string_view, const Object*> firstNamed, firstTagged;
    for (Object* o : live) {
        if (o->destroyed()) return broken("\"" + o->name() + "\" still exists after its destruction");
        if (!finite(o->transform().position()) || !finite(o->transform().localScale()))
            return broken("\"" + o->path() + "\" is placed at a point that is not finite");
        for (auto& c : o->components())
            if (!c->isLive())
                return broken("\"" + o->path() + "\" keeps a detached " + std::string(c->typeName()));
        if (known_.insert(o).second) tracked_.push_back({o, o->weak_from_this(), o, o->name()});
        firstNamed.try_emplace(o->name(), nullptr);
        firstTagged.try_emplace(o->tag(), nullptr);
        if (o->activeInHierarchy()) {
            auto& n = firstNamed[o->name()];
            if (!n) n = o;
            auto& t = firstTagged[o->tag()];
            if (!t) t = o;
        }
    }

    // No handle to a destroyed object resolves, and none to a live object reads empty.
    goneNames_.clear();
    for (size_t i = 0; i < tracked_.size();) {
        Tracked& t = tracked_[i];
        ++handlesChecked_;
        Object* got = t.handle.get();
        bool exists = !t.life.expired();
        if (got && got != t.object)
            return broken("a handle to \"" + t.name + "\" resolves to another object");
        if (got && !liveSet.count(got))
            return broken("a handle to destroyed \"" + t.name + "\" still resolves");
        if (!got && exists && liveSet.count(t.object))
            return broken("a handle to live \"" + t.name + "\" reads empty");
        if (!got && !exists) {
            known_.erase(t.object);
            goneNames_.insert(std::move(t.name));
            t = std::move(tracked_.back());
            tracked_.pop_back();
            continue;
        }
        ++i;
    }

    // Lookups find the earliest-made active object of that name or tag, never a destroyed one.
    auto lookup = [&](std::string_view name, const Object* expect, bool tag) -> std::optional<Violation> {
        ++lookupsChecked_;
        Object* got = tag ? engine.findWithTag(name).get() : engine.find(name).get();
        if (got == expect) return std::nullopt;
        std::string what = (tag ? "lookup of tag \"" : "lookup of \"") + std::string(name) + "\" ";
        if (got && !liveSet.count(got)) return broken(what + "found a destroyed object");
        if (!got) return broken(what + "found nothing; \"" + expect->path() + "\" is active");
        if (!expect) return broken(what + "found \"" + got->path() + "\", which is not active");
        return broken(what + "found \"" + got->path() + "\", not the earlier \"" + expect->path() + "\"");
    };
    for (auto& [name, first] : firstNamed)
        if (auto v = lookup(name, first, false)) return v;
    for (auto& [tag, first] : firstTagged)
        if (auto v = lookup(tag, first, true)) return v;
    for (const std::string& name : goneNames_) {
        auto it = firstNamed.find(name);
        if (auto v = lookup(name, it == firstNamed.end() ? nullptr : it->second, false)) return v;
    }

    // Paths lead back to an object of that path (a few objects a frame, in turn).
    for (int k = 0; k < 8 && !live.empty(); ++k) {
        const Object* o = live[size_t(frames_ * 8 + k) % live.size()];
        std::string path = o->path();
        Object* got = engine.findPath(path).get();
        if (!got || got->path() != path)
            return broken("path \"" + path + "\" does not lead to an object of that path");
    }
    return std::nullopt;
}

std::optional<Violation> Invariants::afterFrame(Engine& engine) {
    ++frames_;
    scenesSeen_.insert(scene_);
    std::string where = frameText(engine, scene_);
    State now = read();
    logLines(engine, where);
    if (auto v = rules(state_, now, scene_, fresh_, where)) return v;
    if (auto v = objects(engine, where)) return v;
    state_ = now;
    long builds = scenes_.builds();
    fresh_ = builds != builds_;
    builds_ = builds;
    scene_ = engine.sceneIndex();
    return std::nullopt;
}

} // namespace soak
