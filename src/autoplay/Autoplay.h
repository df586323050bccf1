// The built-in player of --autoplay: an input source that plays the whole game from the title to
// the eaten cupcake with pointer presses, drags and releases only, on positions it finds through
// the engine. It presses where a child would, in the middle of the part of a target's hit area that
// is on screen and uncovered. It waits for what it needs to appear rather than counting frames, and
// stops the run with a message naming the scene and the step when something it waits for never
// comes, or naming the target when that lies off screen or covered.
#pragma once

#include "autoplay/Play.h"
#include "platform/core/Engine.h"
#include "platform/driver/InputSource.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

using platform::TargetUnreachable;

class Autoplay : public platform::InputSource {
  public:
    struct Settings {
        double patience = 45; // game seconds any one wait may last before the run is stopped
    };

    Autoplay() : Autoplay(Settings{}) {}
    explicit Autoplay(Settings settings);

    // Plays one frame. Ends (false) a few frames after the last bite of the decoration scene; throws
    // ContentError "autoplay: scene N: ..." when the game does not do what the player waits for, and
    // TargetUnreachable when what it must press lies off screen or under something else.
    bool nextFrame(platform::Engine& engine, platform::Input& input) override;

    // Scene numbers in the order the player found them loaded.
    const std::vector<int>& scenesEntered() const { return scenes_; }
    bool finished() const { return finished_; }

    // --- the steps the scene plans are made of ---
    platform::Engine& engine() const { return *engine_; }
    // Waits until ready() holds; `what` names it in the message of a wait that runs out. When
    // `blocked` is given and names a target when the wait runs out, the run stops with
    // TargetUnreachable for it instead.
    autoplay::Play waitFor(std::string what, std::function<bool()> ready,
                           std::function<std::string()> blocked = {});
    autoplay::Play waitSeconds(double seconds);
    // Waits until the named object (a name or a path) stands still where a press would reach it.
    autoplay::Play waitPressable(std::string name);
    // Presses and releases on the named object once it can be pressed (buttons fire on release).
    autoplay::Play click(std::string name);
    // Presses and releases where the named object stands, once whatever a press there reaches is an
    // enabled button (the object itself or one laid over it).
    autoplay::Play clickOver(std::string name);
    // Pressed and released at a world point of the main camera.
    autoplay::Play tap(platform::Vec3 world);
    // The pointer goes down at a world point, moves there in a straight line over some seconds
    // while held, and goes up.
    autoplay::Play press(platform::Vec3 world);
    autoplay::Play dragTo(platform::Vec3 world, double seconds);
    autoplay::Play release();

    // The object a lookup of name (or path) finds; nullptr when there is none.
    platform::Object* object(std::string_view name) const;
    // World point of an object's screen position: through its canvas when it lies on one.
    platform::Vec3 worldPointOf(const platform::Object& o) const;
    // World point a child would press: the middle of the part of its hit area that is on screen
    // and not covered. Stops the run (TargetUnreachable) when there is none.
    platform::Vec3 pressPointOf(const platform::Object& o) const;
    // True when some press on screen would reach the object.
    bool reachable(const platform::Object& o) const;
    // Why a press cannot reach the named object ("\"Salt\" is off screen", "... is covered by
    // \"Pantry\""); empty when it can, or when there is no such object.
    std::string unreachable(std::string_view name) const;
    // Stops the run with a message naming the current scene.
    [[noreturn]] void fail(const std::string& what) const;
    // One progress line in the debug log, "autoplay: ...".
    void note(const std::string& text) const;

  private:
    platform::Vec3 screenOf(platform::Vec3 world) const;
    // Waits until the named object stays put for a few frames while `pressable` holds for it.
    autoplay::Play waitStill(std::string name, std::string what,
                             std::function<bool(const platform::Object&)> pressable);
    void enter(int scene);
    bool advertShowing() const;

    Settings settings_;
    platform::Engine* engine_ = nullptr;
    autoplay::Driver driver_;
    std::vector<int> scenes_;
    int scene_ = -1;
    bool finished_ = false;
    double advertSince_ = -1;
    // Pointer state carried from frame to frame.
    bool held_ = false;
    float x_ = 0, y_ = 0;
    platform::Input last_;
};

} // namespace game
