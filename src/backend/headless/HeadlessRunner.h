// The headless backend: no window and no audio device; frames run as fast as the CPU allows on the
// engine's fixed 60-per-second clock, so a run is deterministic. Input comes from a source (the
// script or autoplay player) or is idle.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/Script.h"

#include <cstdint>
#include <optional>

namespace backend {

struct HeadlessRun {
    platform::InputSource* input = nullptr; // nullptr: idle input, and the run needs maxFrames to last
    std::optional<uint64_t> maxFrames;      // stop after this many frames
};

// Runs frames until the input source ends, maxFrames have run, the game has asked to quit or the run
// must end (platform/driver/StopRequest.h).
// Returns the number of frames run. Throws ContentError when the input source fails or a scene
// load during play failed (the message of the bad file).
uint64_t runHeadless(platform::Engine& engine, const HeadlessRun& run);

} // namespace backend
