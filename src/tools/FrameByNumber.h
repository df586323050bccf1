// FrameByNumber: lets a button choose the frame of its object's sprite by number (prefix followed
// by the number). Scene content uses it so the cream stamps take the look of the chosen cream.
#pragma once

#include "platform/core/Object.h"

#include <string>

namespace game {

class FrameByNumber : public platform::Component {
  public:
    std::string prefix; // frame name before the number, e.g. "Dollop-"

    // Shows prefix + number on this object's sprite; a frame the sprite lacks logs an error.
    void show(int number);
};

} // namespace game
