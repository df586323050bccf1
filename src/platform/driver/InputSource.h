// What a run plays besides the player's own hands: a source of one Input per frame (the script
// player, the game's built-in player), and the hook that writes a screenshot of the current frame.
// Runners include this, never the script parser.
#pragma once

#include "platform/core/Errors.h"
#include "platform/core/Input.h"

#include <functional>
#include <string>

namespace platform {

class Engine;

// Thrown by an input source when a target it must press lies off screen or under something else: a
// fault of the layout, and the run stops with exit status 1 and this one-line message.
struct TargetUnreachable : ContentError {
    using ContentError::ContentError;
};

// A source of input for a run, asked once before every frame.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Fills the input of the next frame; false when the source has ended and no frame is to run.
    // Throws ContentError when the run must stop with a message (exit status 2), TargetUnreachable
    // (status 1) when it cannot reach what it must press.
    virtual bool nextFrame(Engine& engine, Input& input) = 0;
};

// Writes a screenshot of the current frame to a PNG file; throws OutputError naming the file when
// it cannot be written in full (also when the run has nothing to draw on).
using ScreenshotHook = std::function<void(Engine& engine, const std::string& file)>;

} // namespace platform
