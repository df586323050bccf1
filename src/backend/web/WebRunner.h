// The browser backend's frame loop: the page's canvas and WebGL renderer, the player's touches and
// mouse, the platform overlays, one engine frame per display frame on the fixed 1/60 s step, and
// the end of a run. A backend: it knows the platform, never the game.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/InputSource.h"

#include <functional>
#include <string>

namespace backend {

struct WebRun {
    std::string canvas = "#canvas"; // CSS selector of the page's canvas
    // Autoplay or script input; nullptr: the player at the screen. With a source, adverts close
    // themselves and links are not opened, as in headless runs.
    platform::InputSource* input = nullptr;
    // Engine frames per display frame: 1 plays at the game's speed; more runs a quick test.
    int framesPerDisplayFrame = 1;
    // Called once when the run ends: status 0 when the input source ended or the game quit, 1 with
    // a one-line message when the input source could not reach a target, 2 with one when a scene
    // load or the input source failed.
    std::function<void(int status, const std::string& message)> onEnd;
    // Work that waits for the first picture (the sound output, say): called once a display frame
    // from the frame after it, after that frame's drawing, for as long as it returns true.
    std::function<bool()> afterFirstPicture;
};

// Opens the canvas and starts the frame loop, then returns: the browser calls the frames from then
// on. engine and the run's input source must live as long as the page. Throws WebError when the
// canvas has no WebGL 1.
void startWeb(platform::Engine& engine, WebRun run);

} // namespace backend
