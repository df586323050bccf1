// IdleHint: after 5 s without input, when the child has a next step, a hand shows it: a tap on the
// next thing to press, or a stroke from the thing to drag to where it goes. The component sits on
// the hand (tagged "Hint", a sprite hidden by its colour's alpha) and works out the next step of
// its scene from the game state and the objects it finds by name; any input hides the hand again,
// and it stays away while the scene's own hand shows or an advert or the gate covers the game.
// It never touches what the tasks use: it only reads them.
#pragma once

#include "platform/core/Object.h"

#include <optional>
#include <string>

namespace game {

class IdleHint : public platform::Component {
  public:
    float idleSeconds = 5; // quiet time before the hand shows

    // The next step: press `from`, or drag it to `to` when set.
    struct Step {
        std::string from;
        std::string to;
        bool operator==(const Step&) const = default;
    };
    // The step of the loaded scene as it stands; none when the child has nothing to do.
    std::optional<Step> nextStep() const;
    bool showing() const { return showing_; }

    void onActivate() override;
    void onFrame() override;

  private:
    // Screen point of the object of that name; none when not found.
    std::optional<platform::Vec3> screenPointOf(const std::string& name) const;
    // From the point pointed at to the hand's centre, in screen pixels: below and to the right, or
    // above and to the left when the hand is turned over.
    platform::Vec3 fingertip(bool over) const;
    // The upright hand pointing at that screen point would reach below the play area.
    bool hangsOff(platform::Vec3 screen) const;
    // Where the hand goes (its own canvas's units, or the world) to point at that screen point.
    platform::Vec3 handAt(platform::Vec3 screen, bool over) const;
    bool pressable(const std::string& name) const;
    // The scene's own pointing hand ("hand") is on screen: two hands would point at once.
    bool sceneHandShown() const;
    void show(bool on);
    void gesture();

    double quietSince_ = 0;
    bool showing_ = false;
    int cycle_ = 0; // bumped when the hand hides, so older gesture chains stop
};

} // namespace game
