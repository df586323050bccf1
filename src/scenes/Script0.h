// Controller of the title scene: the opening (the cake jumps in, the layer appears), the bouncing
// title text, the background music, and the play, button-sound and privacy operations.
// It never touches the game state.
#pragma once

#include "core/SceneTable.h"
#include "platform/motion/Routine.h"

namespace game {

class Script0 : public SceneController {
  public:
    Script0() : SceneController(Scene::Title) {}

    void onActivate() override;

    // Shows "Layer" at full size; called when the cake has landed.
    void La();
    // The title text loop: a new fall and rise every 2 s, 100000 passes.
    platform::Routine movement();
    // Play: the kitchen scene.
    void next();
    // The short button sound of "Dip".
    void Soundss();
    // Opens the privacy-policy page from the application's settings.
    void P();
};

} // namespace game
