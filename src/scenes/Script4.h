// Controller of the cupcake choice scene: it only moves. The choice itself belongs to the topping
// components of the scene.
#pragma once

#include "core/SceneTable.h"

namespace game {

class Script4 : public SceneController {
  public:
    Script4() : SceneController(Scene::Choice) {}

    // Forward to the frosting scene.
    void next();
};

} // namespace game
