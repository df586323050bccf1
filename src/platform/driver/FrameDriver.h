// One frame, in the same order for every backend: the frame's input (the run's input source, or
// the player's events the backend turned into Input), the platform overlays (adverts, parental
// gate, sound button) that take their presses first, the engine's frame, then the picture: the
// scene's draw list with the overlays on top. It also owns the banner's place (the play area the
// camera and canvases are laid out in) and the cursor rule. A backend supplies only the screen's
// size, its events as Input, the drawing surface, the audio device and the clock.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/InputSource.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneDrawing.h"
#include "platform/render/Textures.h"
#include "platform/ui/Overlays.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where a backend shows pictures: a window, a page's canvas, an offscreen context.
class Screen {
  public:
    virtual ~Screen() = default;
    // Draws the picture; texture errors go to onError.
    virtual void draw(const render::DrawList& picture, render::TextureStore& textures,
                      const std::function<void(const std::string&)>& onError) = 0;
    // The picture drawn last as RGBA rows from the top; false with a one-line reason when there is
    // none to read.
    virtual bool read(int width, int height, std::vector<uint8_t>& rgba, std::string& error) = 0;
};

struct DriverOptions {
    // Script or built-in player input; nullptr: the player at the screen, through frame()'s input.
    InputSource* input = nullptr;
    std::optional<uint64_t> maxFrames{}; // stop after this many frames
    // A person is at the screen: full-screen adverts wait for them (see PlatformOverlays).
    bool interactive = false;
    // Hands a link the parental gate let through to the system; none: links are only recorded.
    std::function<void(const std::string&)> launch{};
};

class FrameDriver {
  public:
    // The engine must outlive the driver. Installs options.launch as the engine's link opener
    // until the driver goes.
    FrameDriver(Engine& engine, DriverOptions options);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // True while frames are to run: the game has not quit, the run need not end (a stop signal, a
    // log that cannot be written), the frame limit is not reached and the input source has not ended.
    bool running() const;
    // Runs one frame on a screen of that size (pixels). player: the backend's input of this frame,
    // used when the run has no input source. Returns false, running no frame, when the run is over.
    // Throws ContentError when the input source fails or a scene load during play failed.
    bool frame(int screenWidth, int screenHeight, const Input& player = {});
    uint64_t frames() const { return frames_; }
    // The screen's size for the camera, with the play area the banner leaves; frame() does it too.
    // For a backend whose size changes between frames (a page's probes read the camera).
    void fitScreen(int screenWidth, int screenHeight);

    // The picture of the current state: the scene, then the overlays.
    const render::DrawList& picture();
    // Starts decoding the textures the scene shows now, in the background (before a window opens).
    void prefetchTextures();
    // Draws the picture on the screen set with setScreen (nothing without one).
    void draw();
    // Writes the picture as a PNG; throws OutputError naming the file when it cannot (no screen, no
    // picture to read, a failed write).
    void screenshot(const std::string& file);
    void setScreen(Screen* screen) { screen_ = screen; }
    // A hook for the script player's `shot` lines, valid while the driver lives.
    ScreenshotHook screenshotHook();

    render::PlatformOverlays& overlays() { return overlays_; }
    render::TextureStore& textures() { return textures_; }

  private:
    Engine& engine_;
    DriverOptions options_;
    render::PlatformOverlays overlays_;
    render::TextureStore textures_;
    render::SceneDrawing scene_{textures_};
    render::DrawList list_;
    Screen* screen_ = nullptr;
    Input scripted_;
    uint64_t frames_ = 0;
    bool ended_ = false; // the input source has ended
};

} // namespace platform
