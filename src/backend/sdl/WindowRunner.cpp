// The window loop (events, the window's size and the steady clock around the frame driver), the
// window and offscreen screens, and the link opener.
#include "backend/sdl/WindowRunner.h"

#include "backend/audio/SoundDevice.h"
#include "backend/sdl/GlWindow.h"
#include "backend/sdl/PointerInput.h"
#include "platform/driver/FrameDriver.h"
#include "platform/driver/StopRequest.h"
#include "platform/services/App.h"

#include <SDL2/SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

extern char** environ;

namespace backend {

namespace {

// The window's GL surface as the driver's screen.
struct WindowScreen final : platform::Screen {
    GlWindow& window;
    explicit WindowScreen(GlWindow& w) : window(w) {}
    void draw(const platform::render::DrawList& picture, platform::render::TextureStore& textures,
              const std::function<void(const std::string&)>& onError) override {
        window.draw(picture, textures, onError);
    }
    bool read(int width, int height, std::vector<uint8_t>& rgba, std::string&) override {
        rgba = window.readPixels(width, height);
        return true;
    }
};

// A hidden offscreen context made at the first picture's size, and again when the size changes.
struct OffscreenScreen final : platform::Screen {
    std::unique_ptr<GlWindow> window;
    int width = 0, height = 0;
    std::string failure; // why no context could be made; then every picture fails with it

    void draw(const platform::render::DrawList& picture, platform::render::TextureStore& textures,
              const std::function<void(const std::string&)>& onError) override {
        if (!failure.empty()) return;
        if (!window || width != picture.width || height != picture.height) {
            window.reset();
            try {
                window = std::make_unique<GlWindow>(WindowOptions{
                    .width = picture.width, .height = picture.height, .hidden = true, .offscreen = true});
            } catch (const WindowError& e) {
                failure = e.what();
                return;
            }
            width = picture.width;
            height = picture.height;
        }
        window->draw(picture, textures, onError);
    }
    bool read(int w, int h, std::vector<uint8_t>& rgba, std::string& error) override {
        if (!failure.empty() || !window) {
            error = failure.empty() ? "nothing drawn" : failure;
            return false;
        }
        rgba = window->readPixels(w, h);
        return true;
    }
};

// Browsers started for links, reaped as they end.
struct Launched {
    std::vector<int> children;
    void reap() {
        std::erase_if(children, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    }
};

} // namespace

int openInBrowser(const std::string& url) {
    if (!platform::isWebLink(url)) return -1;
    // The address is one argument of its own: no shell ever reads it.
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return int(pid);
}

uint64_t runWindow(platform::Engine& engine, const WindowRun& run, platform::ScreenshotHook& screenshots) {
    // Script calls and overlays act between frames: the engine stays current for the whole run.
    platform::Engine::Scope scope(engine);
    WindowOptions options;
    options.fullscreen = run.fullscreen;
    options.width = run.width, options.height = run.height;
    bool interactive = run.input == nullptr;
    Launched launched;
    platform::FrameDriver driver(
        engine, {.input = run.input,
                 .maxFrames = run.maxFrames,
                 .interactive = interactive,
                 .launch = [&](const std::string& url) {
                     if (!interactive) {
                         std::fprintf(stderr, "cupcake: link not opened in a scripted run: %s\n",
                                      url.c_str());
                     } else if (int pid = openInBrowser(url); pid > 0) {
                         launched.children.push_back(pid);
                     } else {
                         std::fprintf(stderr, "cupcake: could not open the browser for %s\n", url.c_str());
                     }
                 }});
    // The first frame's pictures decode while the window opens.
    driver.prefetchTextures();
    GlWindow window(options);
    WindowScreen screen(window);
    driver.setScreen(&screen);
    PointerInput pointer;
    // Sound from the first frame on: sources that play on awake start in it.
    engine.system<platform::Audio>().setDevice(openAudio(engine.log()));
    screenshots = driver.screenshotHook();

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = ticksPerSecond / 60;
    Uint64 due = SDL_GetPerformanceCounter();
    bool closed = false;
    try {
        while (!closed && driver.running()) {
            int pw = 0, ph = 0, ww = 0, wh = 0;
            window.pixelSize(pw, ph);
            window.windowSize(ww, wh);
            pointer.setSizes(ww, wh, pw, ph);
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) closed = true;
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
                    window.setFullscreen(!window.fullscreen());
                if (interactive) pointer.handle(event);
            }
            if (closed) break;
            if (!driver.frame(pw, ph, interactive ? pointer.frame() : platform::Input{})) break;
            SDL_ShowCursor(engine.app().cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
            driver.draw();
            window.present();
            launched.reap();

            // A steady 60 a second; a late frame moves the clock on rather than rushing to catch up.
            due += frameTicks;
            Uint64 now = SDL_GetPerformanceCounter();
            if (now > due + 4 * frameTicks) due = now;
            while (now < due) {
                Uint64 left = (due - now) * 1000 / ticksPerSecond;
                if (left > 1) SDL_Delay(Uint32(left - 1));
                now = SDL_GetPerformanceCounter();
            }
        }
        if (!run.shotAtExit.empty()) driver.screenshot(run.shotAtExit);
    } catch (...) {
        screenshots = nullptr;
        throw;
    }
    screenshots = nullptr;
    return driver.frames();
}

std::unique_ptr<platform::Screen> offscreenScreen() {
    return std::make_unique<OffscreenScreen>();
}

} // namespace backend
