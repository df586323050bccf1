// Squeeze: the piping bag's sound while the child pipes cream. In every frame in which the cream
// trail grows (the stamps under `trail`), a squeeze starts if none is sounding, taking the clips in
// turn, so a long stroke sounds as one push after another and a still bag is quiet. It only reads
// the trail: the stamping and its timing are the task's.
#pragma once

#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace game {

class Squeeze : public platform::Component {
  public:
    std::string trail = "TargetRaycstParent"; // the object the stamps are made under
    std::vector<std::string> clips;           // played in turn by the object's sound source

    void onFrame() override;

    // Squeezes started since activation, for tests.
    int squeezes() const { return squeezes_; }

  private:
    size_t stamps_ = 0;
    int squeezes_ = 0;
};

} // namespace game
