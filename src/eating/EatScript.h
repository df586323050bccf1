// EatScript: takes a tap on its object ("Bg") and bites through the EatRect it made for itself when
// it was created (attached to no object). Logs, sounds "Eat", hides the cursor and raises
// ActionDownEvent after each tap.
#pragma once

#include "core/ActionEvent.h"
#include "eating/EatRect.h"

#include <memory>

namespace game {

class EatScript : public platform::Component {
  public:
    ActionEvent ActionDownEvent; // raised after each tap
    ActionEvent ActionMoveEvent; // never raised
    ActionEvent ActionUpEvent;   // never raised

    EatScript();
    // A copy makes its own bite maker, as a new component does.
    EatScript(const EatScript& o);

    void onPointerDown() override;

    // The bite maker of this component, for tests.
    const EatRect& biteMaker() const { return *fsScript; }
    platform::Vec3 lastTap() const { return offset; }

  private:
    platform::Vec3 offset{};
    std::shared_ptr<EatRect> fsScript;
};

} // namespace game
