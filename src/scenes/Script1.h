// Controller of the kitchen scene: clears the kitchen flags, lowers the music, slides the shelf
// "A" on request and moves on to the moulds with an interstitial. The batter work itself is Drag's.
#pragma once

#include "core/SceneTable.h"

namespace game {

class Script1 : public SceneController {
  public:
    Script1() : SceneController(Scene::Kitchen) {}

    void onActivate() override;

    void movement();
    void next();
};

} // namespace game
