// KeptChoice: a sprite that shows one of the choice scene's kept choices (the top, the character or
// the pattern) wherever the cupcake appears later: frame `prefix` + the variant number, hidden by
// scale 0 while there is none. It follows the game state every frame, so a new choice shows at once.
#pragma once

#include "platform/core/Object.h"

#include <string>

namespace game {

class KeptChoice : public platform::Component {
  public:
    std::string choice; // "top", "face" or "pattern"
    std::string prefix; // frame name before the number ("Top-", "char-", "pattern-")

    void onActivate() override;
    void onFrame() override;

  private:
    // The game-state field named by choice; nullptr when the name is none of the three.
    const int* field() const;
    void follow();

    bool started_ = false;
    int shown_ = -1;
};

} // namespace game
