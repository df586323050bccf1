// The numbered scene sequence and its back-key rule, shared by every scene controller.
#pragma once

#include "platform/core/Object.h"

namespace game {

enum class Scene : int {
    Title = 0,
    Kitchen = 1,
    Moulds = 2,
    Oven = 3,
    Choice = 4,
    Frosting = 5,
    Decoration = 6
};

// Asks for the scene to be loaded after the current frame.
void loadScene(Scene scene);

// The per-frame back-key step of a scene: the title quits, scenes 1 to 5 go one scene back in the
// frame the key goes down, the decoration scene goes back to the frosting in every frame it is held.
void watchBackKey(Scene current);

// Base of the seven scene controllers: its per-frame step watches the back key.
class SceneController : public platform::Component {
  public:
    explicit SceneController(Scene scene) : scene_(scene) {}
    void onFrame() override { watchBackKey(scene_); }

  private:
    Scene scene_;
};

} // namespace game
