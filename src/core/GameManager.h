// The one game-state record of a run: the player's progress and choices, carried from scene to
// scene. Created by the first call of Instance and never reset as a whole.
#pragma once

#include <cstdint>

namespace game {

class GameManager {
  public:
    // The record, made with every flag false and every counter 0 on first use.
    static GameManager& Instance();
    // Drops the record so that the next Instance makes a fresh one (tests only).
    static void discardForTests();

    bool check = false;
    bool A = false; // milk in the bowl
    bool B = false; // baking powder in the bowl
    bool C = false; // flour in the bowl
    bool D = false; // butter in the bowl
    bool E = false; // salt in the bowl
    bool F = false; // sugar in the bowl
    bool EggA = false;
    bool EggB = false;
    bool Anim = false;    // the mixing animation has been started once
    int32_t Pipe1 = 0;    // trigger entries over the moulds, whole run
    int32_t Cake = 0;     // chosen cupcake
    int32_t cream = 0;    // chosen cream
    int32_t CountRay = 0; // frosting cells counted
    // Ours, after the record's own fields: what the choice scene's top, character and pattern were
    // (the variant number, -1 for none), so later scenes can draw them; and whether the cupcake has
    // been eaten up since the last restore.
    int32_t chosenTop = -1;
    int32_t chosenFace = -1;
    int32_t chosenPattern = -1;
    bool allEaten = false;

  private:
    static GameManager* instance;
};

} // namespace game
