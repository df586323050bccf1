// The player's frame loop (scene entries, adverts, the plan of the scene) and the steps the scene
// plans are made of. Every position comes from the engine at the moment of use.
#include "autoplay/Autoplay.h"

#include "autoplay/ScenePlans.h"
#include "platform/physics/Physics.h"
#include "platform/services/Ads.h"
#include "platform/services/SimulatedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitArea.h"

#include <cmath>

namespace game {

using autoplay::Play;
using platform::Vec3;

namespace {
// Frames an object must stay put before it is pressed, and how little it may move in a frame and
// still count as put: an idle bob or pulse is fine, a slide or a growth is not.
constexpr int kStillFrames = 5;
// Measured in screen pixels against the previous frame, not against where the count began, so 1
// pixel a frame still counts as put and 3 pixels restarts the count.
constexpr float kStillPixels = 2;
// Length of the change over all three axes: growing evenly from 1 to 1.005 gives about 0.009 and
// passes, to 1.006 gives about 0.0104 and does not.
constexpr float kStillScale = 0.01f;
} // namespace

Autoplay::Autoplay(Settings settings) : settings_(settings) {}

// engine_ is set before anything else because the lookups, notes and plans all go through it. A
// scene change is handled ahead of the advert check, so a scene that loads under an advert still
// gets its plan at once, suspended until the advert closes.
bool Autoplay::nextFrame(platform::Engine& engine, platform::Input& input) {
    engine_ = &engine;
    if (finished_) return false;
    if (engine.sceneIndex() != scene_) enter(engine.sceneIndex());
    if (advertShowing()) {
        // The test advert covers the game; the game goes on once it has closed.
        if (advertSince_ < 0) advertSince_ = engine.time();
        // The clock starts on the first covered frame and is reset by the first uncovered one, so
        // adverts that follow each other without a gap share one patience.
        if (engine.time() - advertSince_ > settings_.patience) fail("an advert never closed");
        held_ = false;
    } else {
        advertSince_ = -1;
        // The plan moves the pointer before the input is built below, so what it decides goes out
        // in this same frame.
        if (!driver_.step()) {
            // Only the last scene's plan ends; the others are dropped when the next scene loads.
            finished_ = true;
            note("done");
            return false;
        }
    }
    // Built on the input handed out last time, which is why last_ must be stored again every frame
    // that plays.
    platform::Input next = last_.next(held_, false);
    next.x = x_, next.y = y_;
    last_ = next;
    input = next;
    return true;
}

// The first scene may have any number; after that each must be one higher: 3 after 2 is accepted,
// 4 or 1 stops the run.
void Autoplay::enter(int scene) {
    if (!scenes_.empty() && scene != scenes_.back() + 1)
        fail("scene " + std::to_string(scene) + " was loaded after scene " + std::to_string(scenes_.back()) +
             "; the player only goes forward");
    // Set after the order check, whose message therefore starts with the scene being left, and
    // before planFor, whose failure must name the new one.
    scene_ = scene;
    scenes_.push_back(scene);
    held_ = false;
    note("scene " + std::to_string(scene));
    // Drops the old plan wherever it was suspended, usually waiting for this very load.
    driver_.start(autoplay::planFor(*this, scene));
}

bool Autoplay::advertShowing() const {
    auto* services = engine_->trySystem<platform::AdvertServices>();
    auto* simulated = services ? services->simulated() : nullptr;
    return simulated && simulated->showing() != platform::SimulatedAdverts::Showing::Nothing;
}

// Thrown inside a plan, this is kept in the plan's promise and rethrown through each awaiting plan
// until the driver's step() lets it out of nextFrame.
void Autoplay::fail(const std::string& what) const {
    throw platform::ContentError("autoplay: scene " + std::to_string(scene_) + ": " + what);
}

void Autoplay::note(const std::string& text) const {
    engine_->log().write("autoplay: " + text);
}

// ---------------------------------------------------------------- looking

platform::Object* Autoplay::object(std::string_view name) const {
    // A leading # looks up by tag: "#Tray" finds the object tagged "Tray". Other names are tried
    // as a name first, then as a path, where an inactive object counts as absent.
    if (!name.empty() && name[0] == '#') return engine_->findWithTag(name.substr(1)).get();
    if (platform::Object* o = engine_->find(name).get()) return o;
    platform::Object* at = engine_->findPath(name).get();
    return at && at->activeInHierarchy() ? at : nullptr;
}

Vec3 Autoplay::screenOf(Vec3 world) const {
    return engine_->camera().worldToScreen(world);
}

// A canvas position is turned back into a world point so that press and dragTo can take one kind
// of coordinate for everything.
Vec3 Autoplay::worldPointOf(const platform::Object& o) const {
    if (const platform::Canvas* canvas = platform::Canvas::of(o)) {
        Vec3 s = canvas->screenPosition(o);
        return engine_->camera().screenToWorld({s.x, s.y, 0});
    }
    // A world object is pressed through its collider, which may sit off its origin.
    if (const auto* box = o.tryGet<platform::Collider>())
        return o.transform().worldMatrix().point(box->center());
    return o.transform().position();
}

bool Autoplay::reachable(const platform::Object& o) const {
    // Asked every frame of a wait: the middle first, the whole area only when that is covered.
    auto area = platform::pressArea(o);
    if (!area) return false;
    return platform::pressReaches(o, area->centreX(), area->centreY()) ||
           platform::visiblePress(o).has_value();
}

Vec3 Autoplay::pressPointOf(const platform::Object& o) const {
    auto v = platform::visiblePress(o);
    if (!v) {
        // The reason is looked up again by name, so it can come back empty, for instance when that
        // name leads to another object; the plain sentence then stands in.
        std::string why = unreachable(o.name());
        throw TargetUnreachable("autoplay: scene " + std::to_string(scene_) + ": " +
                                (why.empty() ? "\"" + o.name() + "\" cannot be pressed" : why));
    }
    return engine_->camera().screenToWorld({v->x, v->y, 0});
}

std::string Autoplay::unreachable(std::string_view name) const {
    const platform::Object* o = object(name);
    if (!o || reachable(*o)) return "";
    std::string target = "\"" + std::string(name) + "\"";
    if (auto area = platform::pressArea(*o)) {
        // An overlay is named in preference to the object the hit test finds, and with neither the
        // message just says covered.
        std::string overlay = platform::overlayAt(*engine_, area->centreX(), area->centreY());
        const platform::Object* over = engine_->hitTest(area->centreX(), area->centreY());
        if (!overlay.empty()) return target + " is covered by \"" + overlay + "\"";
        return target + " is covered" + (over ? " by \"" + over->name() + "\"" : "");
    }
    Vec3 s = screenOf(worldPointOf(*o));
    const platform::Camera& c = engine_->camera();
    bool onScreen = s.x >= 0 && s.y >= 0 && s.x <= float(c.screenWidth()) && s.y <= float(c.screenHeight());
    return target + (onScreen ? " cannot be pressed" : " is off screen");
}

// ---------------------------------------------------------------- steps

Play Autoplay::waitFor(std::string what, std::function<bool()> ready, std::function<std::string()> blocked) {
    // Taken when the plan first runs, not when it is created. The condition is tested before the
    // clock, so one that already holds costs no frame.
    const double start = engine().time();
    while (!ready()) {
        if (engine().time() - start > settings_.patience) {
            // Asked only once patience has run out, because something may cover the target for a
            // while during a normal wait.
            if (std::string why = blocked ? blocked() : ""; !why.empty())
                throw TargetUnreachable("autoplay: scene " + std::to_string(scene_) + ": " + why);
            fail("waited " + std::to_string(int(settings_.patience)) + " s for " + what);
        }
        co_await autoplay::nextFrame();
    }
}

Play Autoplay::waitSeconds(double seconds) {
    // Rounded to whole frames; less than half a frame waits for none.
    for (long n = std::lround(seconds / platform::Engine::kFrameSeconds); n > 0; --n)
        co_await autoplay::nextFrame();
}

Play Autoplay::waitStill(std::string name, std::string what,
                         std::function<bool(const platform::Object&)> pressable) {
    Vec3 lastAt{}, lastScale{};
    int frames = 0;
    // Captures by reference hold because these locals live in this plan's frame, which stays
    // suspended until waitFor ends.
    auto standsStill = [&] {
        platform::Object* o = object(name);
        if (!o || !pressable(*o)) {
            frames = 0;
            return false;
        }
        auto area = platform::pressArea(*o);
        Vec3 at = area ? Vec3{area->centreX(), area->centreY(), 0} : screenOf(worldPointOf(*o));
        Vec3 scale = o->transform().lossyScale();
        bool put = platform::length(at - lastAt) <= kStillPixels &&
                   platform::length(scale - lastScale) <= kStillScale;
        // The first look at an object of ordinary size differs from the zero start values and
        // merely records them, so the earliest success is the sixth look.
        frames = put ? frames + 1 : 0;
        lastAt = at, lastScale = scale;
        return frames >= kStillFrames;
    };
    auto blocked = [this, name] { return unreachable(name); };
    co_await waitFor(what, standsStill, blocked);
}

Play Autoplay::waitPressable(std::string name) {
    auto reaches = [this](const platform::Object& o) { return reachable(o); };
    co_await waitStill(name, "\"" + name + "\" to stand still where a press reaches it", reaches);
}

Play Autoplay::click(std::string name) {
    co_await waitPressable(name);
    // No frame passes between the end of the wait and this line, so the object just checked is
    // still there to be looked up.
    co_await press(pressPointOf(*object(name)));
    co_await release();
}

Play Autoplay::clickOver(std::string name) {
    auto buttonThere = [this](const platform::Object& o) {
        auto area = platform::pressArea(o);
        if (!area) return false;
        // Whatever lies on top at the centre is what counts, so unlike click this accepts a
        // different object, provided it carries an enabled button.
        const platform::Object* hit = engine_->hitTest(area->centreX(), area->centreY());
        const auto* button = hit ? hit->tryGet<platform::Button>() : nullptr;
        return button && button->enabled();
    };
    co_await waitStill(name, "a button to take presses on \"" + name + "\"", buttonThere);
    auto area = platform::pressArea(*object(name));
    co_await press(engine_->camera().screenToWorld({area->centreX(), area->centreY(), 0}));
    co_await release();
}

Play Autoplay::tap(Vec3 world) {
    co_await press(world);
    co_await release();
}

Play Autoplay::press(Vec3 world) {
    Vec3 s = screenOf(world);
    // Without this frame the game would see one long hold that jumps to the new point, not a
    // second press.
    if (held_) {
        held_ = false; // a press needs the pointer up first
        co_await autoplay::nextFrame();
    }
    x_ = s.x, y_ = s.y, held_ = true;
    co_await autoplay::nextFrame();
}

Play Autoplay::dragTo(Vec3 world, double seconds) {
    Vec3 from{x_, y_, 0}, to = screenOf(world);
    // At least one frame, so even a drag of zero seconds reaches its target.
    long n = std::max(1L, std::lround(seconds / platform::Engine::kFrameSeconds));
    for (long i = 1; i <= n; ++i) {
        // With four frames the pointer stands at 0.25, 0.5 and 0.75 of the way, then exactly on
        // the target, free of rounding.
        Vec3 at = i == n ? to : platform::lerp(from, to, float(i) / float(n));
        x_ = at.x, y_ = at.y, held_ = true;
        co_await autoplay::nextFrame();
    }
}

// The first frame lets the game see the pointer up at the place where it was last held.
Play Autoplay::release() {
    held_ = false;
    co_await autoplay::nextFrame();
    // A child's small pause after letting go, from the run's seed: 0 to 2 more frames.
    for (uint32_t extra = engine_->random().below(3); extra > 0; --extra)
        co_await autoplay::nextFrame();
}

} // namespace game
