// Script2: controller of the frosting scene. Resets the frosting state, shows the chosen cupcake,
// brings in the cream choice, records the cream and hands the bag to FollowMouseA; next and reply.
#pragma once

#include "core/SceneTable.h"

namespace game {

class Script2 : public SceneController {
  public:
    platform::ObjectRef Cnva; // the cream-choice overlay, made active by canenable

    Script2() : SceneController(Scene::Frosting) {}

    void onActivate() override;

    // Brings in the cream-choice overlay.
    void canenable();
    // Records cream number Select, colours the cream and brings the bag in.
    void Cakeess(int Select);
    // Completion of the bag's entry: hands the bag to the pointer.
    void fol();
    // Loads the decoration scene.
    void next();
    // Loads the frosting scene again.
    void reply();
};

} // namespace game
