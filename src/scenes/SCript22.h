// SCript22: controller of the mould scene. Plays the tray's entry, hands the scene to the piping
// tools when the scene content calls menable, and moves on to the oven. Touches no game state.
#pragma once

#include "core/SceneTable.h"

namespace game {

class SCript22 : public SceneController {
  public:
    SCript22() : SceneController(Scene::Moulds) {}

    void onActivate() override;

    // Starts the piping task: the bag follows, the hint shows, the four moulds detect batter.
    void menable();
    // Loads the oven scene.
    void next();
};

} // namespace game
