// An SDL window with a GL context and the shared renderer: an OpenGL ES 2 context first, desktop
// GL 2.1 when ES is not to be had. Also serves hidden, on the offscreen video driver, for
// screenshots without a display. Owns SDL's video subsystem while it lives.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Textures.h"

#include <SDL2/SDL_video.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// The window or its GL context could not be made; what() says why in one line.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Cupcake";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;    // no window on screen (screenshots)
    bool offscreen = false; // ask for SDL's offscreen video driver (no display needed)
};

class GlWindow {
  public:
    // Throws WindowError when no window with a working GL context can be made.
    explicit GlWindow(const WindowOptions& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // Drawable size in pixels, and the window's size in window coordinates.
    void pixelSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    void setFullscreen(bool on);
    bool fullscreen() const;

    // Draws the list into the back buffer; textures come from the store. Texture errors go to onError.
    void draw(const platform::render::DrawList& list, platform::render::TextureStore& textures,
              const std::function<void(const std::string&)>& onError);
    void present();
    // True when the context is desktop GL 2.1 or later rather than ES 2.
    bool desktopGl() const { return desktopGl_; }
    // The back buffer as RGBA rows from the top.
    std::vector<uint8_t> readPixels(int width, int height) { return renderer_->readPixels(width, height); }
    // "OpenGL ES 3.2 ... | llvmpipe ..."
    std::string describe() const { return renderer_->describe(); }

  private:
    bool tryOpen(const WindowOptions& options, bool desktopGl, std::string& error);
    void close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<platform::render::GlRenderer> renderer_;
    bool videoStarted_ = false, desktopGl_ = false;
    bool noSwap_ = false; // the offscreen video driver: presenting waits for nothing
};

} // namespace backend
