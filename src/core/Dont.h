// Keeps its object across scene loads; nothing else.
#pragma once

#include "platform/core/Object.h"

namespace game {

class Dont : public platform::Component {
  public:
    void onActivate() override;
};

} // namespace game
