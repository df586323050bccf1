// The desktop backend: a resizable SDL window (the run's first size, or the whole screen), the
// player's mouse and touch and 60 frames a second around the frame driver. Also the offscreen
// screen of headless runs' screenshots. A backend: it knows the platform, never the game.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/FrameDriver.h"
#include "platform/driver/InputSource.h"

#include <memory>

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

// A screen without a window for screenshots: the first picture starts a hidden offscreen GL context
// (SDL's offscreen video driver), which lives as long as the screen. A failure makes every
// screenshot an error line.
std::unique_ptr<platform::Screen> offscreenScreen();

// Hands a web address to the system's browser (xdg-open) without a shell. Returns the started
// process's id, or -1 when it could not be started or the address is not http or https.
int openInBrowser(const std::string& url);

} // namespace backend
