// DelayedCall: calls one scene-bound operation a number of seconds of game time after the component
// is activated, once. Scene content uses it where an editor-made tween callback would call an
// operation. Scene-file fields: "call" ("Path.Type.operation", optionally "(3)"), "arg", "delay".
#pragma once

#include "platform/core/Registry.h"

namespace platform {

class DelayedCall : public Component {
  public:
    double delay = 0;   // seconds of game time after activation; 0 calls in the activation frame
    OperationCall call; // the operation; an empty target makes the call log an error

    void onActivate() override;
    void onFrame() override;

  private:
    double due_ = 0;
    bool done_ = true;
};

// Adds DelayedCall to the registry; called by registerPlatformComponents.
void registerDelayedCall(Registry& registry);

} // namespace platform
