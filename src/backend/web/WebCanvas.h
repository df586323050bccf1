// The page's canvas: a WebGL 1 context on it for the shared renderer, and a drawing buffer kept at
// the element's size on screen times the device pixel ratio. A context the browser takes away (a
// phone does when the page is in the background) is made again when it comes back, textures and
// all. Knows nothing of input or the game.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Textures.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace backend {

// The canvas or its WebGL context could not be had; what() says why in one line.
struct WebError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WebCanvas {
  public:
    // Density at most this many pixels per CSS pixel: sharper costs more than it shows on a phone.
    static constexpr double kMaxPixelRatio = 2;

    // Opens a WebGL 1 context on the element (a CSS selector such as "#canvas"). Throws WebError.
    explicit WebCanvas(std::string selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Fits the drawing buffer to the element's size on screen; true when the size changed.
    bool fit();
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double cssWidth() const { return cssWidth_; }
    double cssHeight() const { return cssHeight_; }
    // Held upright: taller than wide.
    bool upright() const { return cssHeight_ > cssWidth_; }

    // Draws the list; texture errors go to onError. The browser shows it when the frame returns.
    // Draws nothing while the context is lost.
    void draw(const platform::render::DrawList& list, platform::render::TextureStore& textures,
              const std::function<void(const std::string&)>& onError);
    // "WebGL 1.0 ... | ..." for the start-up log.
    std::string describe() const { return renderer_ ? renderer_->describe() : "WebGL context lost"; }
    bool lost() const { return !renderer_; }

    // --- what the context callbacks report ---
    void contextLost();
    // Builds the renderer again; false with the reason in error.
    bool contextRestored(std::string& error);

  private:
    bool startRenderer(std::string& error);

    std::string selector_;
    int context_ = 0;
    std::unique_ptr<platform::render::GlRenderer> renderer_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
};

} // namespace backend
