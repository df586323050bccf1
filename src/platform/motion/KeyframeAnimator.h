// The keyframe animator: plays one authored clip of position, rotation, scale and colour keys on
// its object while it is enabled (frozen while disabled), with events that call scene-bound
// operations; and the facility that advances every animator once a frame, after the tweens.
#pragma once

#include "platform/core/ComponentSet.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace platform {

struct VectorKey {
    float time = 0; // seconds from the clip's start
    Vec3 value;
};
struct ColorKey {
    float time = 0;
    Color value;
};
struct KeyEvent {
    float time = 0;
    OperationCall call;
};

// Values between keys are interpolated linearly; before the first key and after the last the
// nearest key holds. Absolute clips set the keyed properties to the key values (local position,
// local Euler degrees, local scale, the Sprite's colour); additive clips add the key values as
// offsets to whatever the object has, so an idle bob composes with tweens and dragging (an absolute
// position clip would pin a dragged object in place). Properties without keys are left alone.
struct KeyframeClip {
    bool loop = true;
    bool additive = false;
    float length = 0; // seconds; 0: the time of the last key or event
    std::vector<VectorKey> position, rotation, scale;
    std::vector<ColorKey> color;
    std::vector<KeyEvent> events; // called when the clip's time passes theirs, in time order

    float duration() const;
};

class KeyframeAnimator : public Component {
  public:
    KeyframeClip clip;

    // Seconds played in the current cycle of the clip.
    double time() const { return time_; }
    // True once a clip that does not loop has reached its end.
    bool finished() const { return finished_; }

    // Moves the clip on by dt seconds: applies the keys and calls the events passed.
    void advance(double dt);

    void onActivate() override;

    // Scene-file field "clip": {"loop": true, "additive": false, "length": 2,
    //   "position": [[0, 0, 0, 0], [1, 0, 0.2, 0]] (keys [time, x, y, z]; also "rotation", "scale"),
    //   "color": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]] (keys [time, r, g, b] or [time, r, g, b, a]),
    //   "events": [{"time": 1.5, "call": "Holder.Script1.movement"},
    //              {"time": 2, "call": "Canvas/Cream3.Script2.Cakeess", "arg": 3}]}
    static void readClip(KeyframeAnimator& a, const nlohmann::json& j, const ReferenceResolver& r);

  private:
    void applyKeys();
    // Calls the events in [from, to), or [from, to] at the end of a clip that does not loop; false
    // when an event removed or switched off this animator.
    bool callEvents(double from, double to, bool closed);

    double time_ = 0;
    bool finished_ = false;
    // Offsets an additive clip has added so far, taken back before the next ones are added.
    Vec3 addedPosition_{}, addedRotation_{}, addedScale_{};
    Color addedColor_{0, 0, 0, 0};
};

class KeyframeAnimators : public System {
  public:
    void add(KeyframeAnimator& a) { animators_.add(a); }
    void advance(double dt) override;
    void onSceneUnloaded() override { animators_.dropDetached(); }

  private:
    ComponentSet<KeyframeAnimator> animators_;
};

} // namespace platform
