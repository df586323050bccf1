// The sprite animator: clips of sprite frames played on the Sprite of its object, with pause,
// resume and one completion slot; and the facility that advances every animator once a frame.
// Frame choice and drawing stay with Sprite.
#pragma once

#include "platform/core/ComponentSet.h"
#include "platform/core/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class ReferenceResolver;

struct SpriteClip {
    std::string name;
    std::vector<std::string> frames; // shown in order, each for 1 / fps seconds
    float fps = 12;
    bool loop = false; // a looping clip never completes
};

class SpriteAnimator : public Component {
  public:
    // Called when a once-clip has shown its last frame for its full time.
    using Completion = std::function<void(SpriteAnimator&, const SpriteClip&)>;

    std::vector<SpriteClip> clips;
    std::string defaultClip; // clip played when none has been; empty: the first clip
    bool playOnAwake = false;

    // Plays the current clip from its first frame, or the default clip when none has been played.
    // Logs an error when there is no clip to play.
    void play();
    // Plays the named clip from its first frame; an unknown name logs an error and changes nothing.
    void play(const std::string& clip);
    // Stops the clock of the current clip where it is.
    void pause();
    // Continues a paused clip from where it stopped; does nothing when no clip is paused.
    void resume();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // The clip played or paused last; nullptr before the first play.
    const SpriteClip* currentClip() const;
    // The one completion slot: setting it replaces the previous callback (nullptr clears it).
    void setCompletion(Completion callback) { completion_ = std::move(callback); }

    // Moves the clip on by dt seconds, showing its frame and firing the completion.
    void advance(double dt);

    void onActivate() override;

    // Scene-file field "clips": [{"name": "mix", "frames": ["PlateA-1", ...], "fps": 12, "loop": false}].
    static void readClips(SpriteAnimator& a, const nlohmann::json& j, const ReferenceResolver&);

  private:
    enum class State { Stopped, Playing, Paused };
    void start(int clip);
    void showFrame(size_t index);

    int current_ = -1;
    size_t shown_ = SIZE_MAX;
    double time_ = 0;
    State state_ = State::Stopped;
    Completion completion_;
};

// Advances the sprite animators of active objects, after the tweens.
class SpriteAnimators : public System {
  public:
    void add(SpriteAnimator& a) { animators_.add(a); }
    void advance(double dt) override;
    void onSceneUnloaded() override { animators_.dropDetached(); }

  private:
    ComponentSet<SpriteAnimator> animators_;
};

} // namespace platform
