// Tweens: timed changes of an object's position, rotation or scale, advanced once a frame after the
// routines, in creation order, so the later tween on a property wins. Owns timing, loops and
// callbacks; the curves are in Easing.h, the named-argument variants in NamedTween.h.
#pragma once

#include "platform/core/Object.h"
#include "platform/motion/Easing.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class Engine;

// Timing. Every time is game time measured from the call: a tween called in the frame whose
// engine time is T with delay d begins in the frame whose time is T + d, and one that plays
// `loops` times of duration D completes in the frame whose time is T + d + loops * D (calls made
// between frames count from the next frame). Its start value is read when it begins, after the
// tweens made before it have moved the object in that frame, so a chain such as "move x to 8
// after 3 s" leaves from wherever earlier tweens have put the object by then, not from where it
// stood at the call. A duration of 0 with no delay sets the end value inside the call; its
// callbacks still run in the tween step of the frame.
//
// Callbacks run under the failure rule. They run after the caller has returned, so a component
// that must live until then is captured through its self<T>() handle, not through `this` alone.
// A tween whose object is destroyed (or whose scene is unloaded) ends without any callback.

namespace tween {

// How each play after the first starts: again from the start, backwards from the end ("yoyo",
// so two plays are there and back), or from where the last one ended, adding the same change.
enum class Loop { Restart, Yoyo, Incremental };

// Settings of one tween; each field has its default, so a call names only what it changes,
// e.g. {.delay = 3, .ease = Ease::OutBounce, .onComplete = f}.
struct Options {
    double delay = 0;                   // seconds from the call before the tween begins; >= 0
    std::optional<Ease> ease{};         // none: the facility's default (out-quad unless init says else)
    int loops = 1;                      // plays in all; -1 plays forever; 0 counts as 1
    Loop loop = Loop::Restart;          // how plays after the first start
    std::function<void()> onStart{};    // once, in the frame the delay runs out
    std::function<void()> onComplete{}; // once, after the last play; never for endless tweens
};

// Facility-wide settings, fixed by the first init() of an engine.
struct Settings {
    Ease defaultEase = Ease::OutQuad; // for tweens that name no easing
    size_t capacity = 256;            // tweens held without growing storage
};

// What a tween acts on: an object handle or an object. A call on an empty handle throws
// MissingObject naming what is missing (the failure rule stops the calling callback there).
struct Target {
    Target(const ObjectRef& r) : ref(r) {} // NOLINT: tweens take handles and objects alike
    Target(Object& o) : ref(&o) {}         // NOLINT
    Target(Object* o) : ref(o) {}          // NOLINT
    ObjectRef ref;
};

// Identifies a started tween; 0 when nothing was started (bad input, logged as an error).
using Id = uint64_t;

// Bad input to any call below (a negative or non-finite duration or delay, fewer than one jump)
// writes one "error: ..." line naming it and starts nothing.

// World position to `world` over `duration` seconds.
Id move(Target target, Vec3 world, double duration, Options options = {});
// World x (or y) position alone; the other coordinates stay free for other tweens and code.
Id moveX(Target target, float x, double duration, Options options = {});
Id moveY(Target target, float y, double duration, Options options = {});
// Local scale to `local`, or its x alone.
Id scale(Target target, Vec3 local, double duration, Options options = {});
Id scaleX(Target target, float x, double duration, Options options = {});
// World Euler angles (degrees) to `worldEuler`, each axis the shortest way from its start angle;
// angles are written as plain sums, so four incremental plays of 180 about x end at 720.
Id rotateTo(Target target, Vec3 worldEuler, double duration, Options options = {});
// World z angle alone to `worldZ` (degrees), the shortest way; x and y stay free.
Id rotateZTo(Target target, float worldZ, double duration, Options options = {});
// Turns by `degrees` about the world axes, added to the rotation it has when it begins. A turn about
// z alone of an object turned only about z keeps plain, unwrapped angles (by -270 from 0 is -270).
Id rotateBy(Target target, Vec3 degrees, double duration, Options options = {});
// World position to `worldEnd` along the straight line, with `jumps` arcs of `height` world units
// added to y on the way; the easing runs along the path, so the arcs keep their shape.
Id jump(Target target, Vec3 worldEnd, float height, int jumps, double duration, Options options = {});
// Local scale punched by `punch` and back: `vibrato` swings out, each smaller than the last, those
// the other way scaled by `elasticity` (0 to 1). Ends at exactly the start scale; ignores easing.
Id punchScale(Target target, Vec3 punch, double duration, int vibrato = 10, float elasticity = 1,
              Options options = {});

// First call on the running engine fixes its settings; later calls do nothing. Tweens made before
// any init use the default settings.
void init(Settings settings = {});
// True while the tween has not completed or ended (also during its delay).
bool running(Id id);

// Adds the tween facility to an engine; installPlatformSystems calls it once, after the routines.
void install(Engine& engine);

} // namespace tween
} // namespace platform
