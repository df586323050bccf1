// Controller of the oven scene: the bake chain from the timer knob (the knob turns, the needle runs
// back, the bar fills, the moulds bake), the door opening with its effects, the moulds coming out
// and the forward button. The tray's drop into the oven belongs to Drag, which calls soienable.
#pragma once

#include "core/SceneTable.h"

#include <functional>

namespace game {

class Script33 : public SceneController {
  public:
    // Shown while the oven is closed and waits for the timer.
    platform::ObjectRef bgg;

    Script33() : SceneController(Scene::Oven) {}

    void onActivate() override;

    void indi();
    void soienable();
    void Button();
    void BtnMove();
    void Des();
    void CupFinal();
    void opendoor();
    void taskpartcile();
    void next();

  private:
    std::function<void()> later(void (Script33::*step)());
};

} // namespace game
