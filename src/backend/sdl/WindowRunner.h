// The desktop backend's frame loop: a resizable SDL window (the run's first size, or the whole
// screen), the player's mouse and touch, 60 frames a second, the platform overlays, and screenshots.
// Also the offscreen screenshots of headless runs. A backend: it knows the platform, never the game.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/Script.h"

#include <cstdint>
#include <optional>
#include <string>

namespace backend {

struct WindowRun {
    // Script or autoplay input; nullptr: the player at the window. With a source, adverts close
    // themselves and links are not opened, as in headless runs.
    platform::InputSource* input = nullptr;
    std::optional<uint64_t> maxFrames{}; // stop after this many frames
    bool fullscreen = false;
    std::string shotAtExit{};       // PNG written after the last frame; empty: none
    int width = 1280, height = 720; // the window's first size in pixels
};

// Opens the window and runs frames until the window is closed, the input source ends, maxFrames
// have run or the game quits. While it runs, screenshots writes pictures of the window; it is
// emptied before the return. Returns the number of frames run. Throws WindowError when no window
// can be opened, and ContentError like the headless runner.
uint64_t runWindow(platform::Engine& engine, const WindowRun& run, platform::ScreenshotHook& screenshots);

// Screenshots without a window: the first one starts a hidden offscreen GL context (SDL's offscreen
// video driver), which lives as long as the returned hook. A failure is logged as an error line.
platform::ScreenshotHook offscreenScreenshots();

// Hands a web address to the system's browser (xdg-open) without a shell. Returns the started
// process's id, or -1 when it could not be started or the address is not http or https.
int openInBrowser(const std::string& url);

} // namespace backend
