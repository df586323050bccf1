// Window and context creation with the ES 2 first, GL 2.1 second order of preference.
#include "backend/sdl/GlWindow.h"

#include <SDL2/SDL.h>

namespace backend {

GlWindow::GlWindow(const WindowOptions& options) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot start the video system: ") + SDL_GetError());
    videoStarted_ = true;
    std::string esError, glError;
    if (tryOpen(options, false, esError)) return;
    if (tryOpen(options, true, glError)) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    throw WindowError("cannot open a window with OpenGL ES 2 (" + esError + ") or OpenGL 2.1 (" + glError +
                      ")");
}

GlWindow::~GlWindow() {
    close();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset(); // its GL objects go while the context is current
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool GlWindow::tryOpen(const WindowOptions& o, bool desktopGl, std::string& error) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktopGl ? 0 : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktopGl ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // the renderer's masks
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vertical sync where there is one; the frame clock paces the rest (fails harmlessly on GLX).
    SDL_GL_SetSwapInterval(1);
    renderer_ = std::make_unique<platform::render::GlRenderer>();
    if (!renderer_->init([](const char* name) { return SDL_GL_GetProcAddress(name); }, desktopGl, error)) {
        close();
        return false;
    }
    desktopGl_ = desktopGl;
    const char* driver = SDL_GetCurrentVideoDriver();
    noSwap_ = driver && std::string(driver) == "offscreen";
    return true;
}

void GlWindow::pixelSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}
void GlWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
bool GlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GlWindow::draw(const platform::render::DrawList& list, platform::render::TextureStore& textures,
                    const std::function<void(const std::string&)>& onError) {
    // With no swap to wait on, a software GL queues frame after frame while drawing is slower than
    // the game (each with its own copy of the commands: tens of MB). The last frame is drawn while
    // this one's logic runs, and waited for here: never more than one ahead.
    if (noSwap_) renderer_->finish();
    renderer_->draw(list, textures, onError);
}

void GlWindow::present() {
    // An offscreen surface's swap does nothing: unflushed, the software GL would gather frame after
    // frame of commands (over 100 MB in a whole game) before drawing any. Flushed, it draws this
    // frame while the next one's logic runs.
    renderer_->flush();
    SDL_GL_SwapWindow(window_);
}

} // namespace backend
