// The headless backend: no window and no audio device; frames run as fast as the CPU allows on the
// engine's fixed 60-per-second clock, so a run is deterministic. Input comes from a source (the
// script or autoplay player) or is idle; the frame itself is the frame driver's.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/FrameDriver.h"
#include "platform/driver/InputSource.h"

#include <cstdint>
#include <optional>
#include <string>

namespace backend {

struct HeadlessRun {
    platform::InputSource* input = nullptr; // nullptr: idle input, and the run needs maxFrames to last
    std::optional<uint64_t> maxFrames;      // stop after this many frames
    // Where screenshots are drawn (an offscreen context); nullptr: shots are logged as errors.
    platform::Screen* screen = nullptr;
    std::string shotAtExit{}; // PNG written after the last frame; empty: none
};

// Runs frames on the camera's screen size until the input source ends, maxFrames have run the
// game has asked to quit or the run must end (platform/driver/StopRequest.h). While it runs, screenshots
// (when given) writes pictures through the run's screen; it is emptied before the return. Returns the number
// of frames run. Throws ContentError when the input source fails or a scene load during play failed (the
// message of the bad file).
uint64_t runHeadless(platform::Engine& engine, const HeadlessRun& run,
                     platform::ScreenshotHook* screenshots = nullptr);

} // namespace backend
