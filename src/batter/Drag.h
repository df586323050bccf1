// The draggable component of the kitchen and oven: picking an object up, following the pointer,
// the drop rules that take it into the bowl or the oven, the ingredient actions that pour it and
// open the next steps, and stirring with the spoon. Handlers pick their behaviour by the object's
// name (the tray by its tag); every other scene object is looked up by name at the moment of use.
#pragma once

#include "core/ActionEvent.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace platform {
class SpriteAnimator;
struct SpriteClip;
} // namespace platform

namespace game {

class Drag : public platform::Component {
  public:
    // Depth of the pointer mapping; nothing assigns it, so the depth stays 0.
    platform::Vec3 screenPoint{};
    // World position minus the pointer's world point at the last press: the grip.
    platform::Vec3 offset{};
    ActionEvent ActionDownEvent; // end of the press handling
    ActionEvent ActionMoveEvent; // end of every drag frame
    ActionEvent ActionUpEvent;   // end of the release handling
    // World position at the last press; a release puts the object back there.
    platform::Vec3 DefaulPosition{};

    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    // Ingredient actions, called by the completion of their drop motion. They run after the
    // component has been removed, so they reach every object by name.
    void Dhoodh();
    void bake();
    void ATA();
    void sugarchen();
    void Namak();
    void butteer();
    void eggie();
    void eggie1();
    void SoundButter();
    // Bowl feedback and the gates of the next ingredients.
    void Taskparticles();
    // Bowl feedback and the gate of the spoon.
    void eggtask();
    // The tray has landed in the oven.
    void pla();
    // The mixing clip has played to its end; both arguments are ignored.
    void animation2Com(platform::SpriteAnimator& animator, const platform::SpriteClip& clip);

  private:
    struct PourDrop;

    platform::Vec3 pointerWorld() const;
    void follow();
    void stir();
    void releaseSpoon();
    void pourDrop(const PourDrop& drop);
    void eggDrop(const std::string& name, platform::Vec3 crack, void (Drag::*action)());
    void trayDrop();
    void bowlFeedback();
    void breakEgg(const char* egg, const char* content, bool& flag);
    // A callback that keeps this component alive and calls one of its actions.
    std::function<void()> later(void (Drag::*action)());
};

} // namespace game
