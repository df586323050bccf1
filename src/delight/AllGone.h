// AllGone: the end of eating. It lays a grid of cells over the cupcake's pictures and counts those
// under a bite; once the bitten share reaches `share` it plays the celebration (confetti with its
// sound, a happy face popping in, the crumbs swept away) and sets the game state's allEaten, which
// stays true until the bites are taken away again. It only reads the bites and the cupcake.
#pragma once

#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace game {

class AllGone : public platform::Component {
  public:
    // Objects by name, looked up at each use: a scene without one of them just lacks that part.
    std::vector<std::string> pictures; // sprites whose rectangles make the grid's area
    std::string bites = "Container";   // the parent of the bites
    float biteRadius = 0.7f;           // world units, for a bite of scale 1
    float share = 0.9f;                // bitten share of the cells that ends the eating
    int columns = 16, rows = 16;
    float inset = 0.08f;  // share of each picture's size left out at every side
    std::string confetti; // a particle effect and its sound
    std::string face;     // pops in, from scale 0
    std::string sweep;    // grows over the crumbs, from scale 0

    void onActivate() override;
    void onFrame() override;

    // The bitten share of the cells as the bites lie now (0 to 1; 0 without cells).
    double bittenShare() const;

  private:
    void celebrate();
    void restore();

    int biteCount_ = -1;
    bool celebrated_ = false;
};

} // namespace game
