// DelayedCall: calls one scene-bound operation a number of seconds of game time after the component
// is activated, once. Scene content uses it where an editor-made tween callback would call an
// operation. Scene-file fields: "call" ("Path.Type.operation", optionally "(3)"), "arg", "delay".
#pragma once

#include "platform/core/Registry.h"

namespace platform {

class DelayedCall : public Component {
  public:
    double delay = 0;   // seconds after activation (frame f): calls in frame f + round(delay x 60)
    OperationCall call; // the operation; an empty target makes the call log an error

    void onActivate() override;
    void onFrame() override;

  private:
    uint64_t dueFrame_ = 0; // activation frame + Engine::delayFrames(delay)
    bool done_ = true;
};

// Adds DelayedCall to the registry; called by registerPlatformComponents.
void registerDelayedCall(Registry& registry);

} // namespace platform
