// The window loop, the shared frame drawing (scene, then overlays) and the screenshot writers.
#include "backend/sdl/WindowRunner.h"

#include "backend/audio/SoundButton.h"
#include "backend/audio/SoundDevice.h"
#include "backend/sdl/GlWindow.h"
#include "backend/sdl/PointerInput.h"
#include "platform/driver/StopRequest.h"
#include "platform/render/SceneDrawing.h"
#include "platform/services/App.h"
#include "platform/ui/Overlays.h"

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

// What one frame's picture needs: the scene's draw list, the overlays on top, the textures.
struct Painter {
    platform::render::TextureStore textures;
    platform::render::SceneDrawing scene{textures};
    platform::render::DrawList list;

    // The sound button, when one is shown, lies over the scene and under adverts and the gate.
    const SoundButton* soundButton = nullptr;

    // Starts decoding the pictures of the scene's first frame, to run while the window opens.
    void prefetch(platform::Engine& engine) {
        scene.build(engine, list);
        std::vector<int> ids;
        for (const platform::render::Batch& b : list.batches())
            ids.push_back(b.texture);
        textures.prefetch(ids);
    }

    void paint(platform::Engine& engine, GlWindow& window,
               const platform::render::PlatformOverlays* overlays) {
        scene.build(engine, list);
        if (soundButton) soundButton->draw(list);
        if (overlays) overlays->draw(list);
        window.draw(list, textures, [&](const std::string& error) { engine.logError(error); });
    }

    void shoot(platform::Engine& engine, GlWindow& window, const platform::render::PlatformOverlays* overlays,
               const std::string& file) {
        paint(engine, window, overlays);
        std::string error;
        if (!platform::render::writePng(file, list.width, list.height,
                                        window.readPixels(list.width, list.height), error))
            throw platform::OutputError(error);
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
    Painter painter;
    painter.prefetch(engine);
    GlWindow window(options);
    bool interactive = run.input == nullptr;
    Launched launched;
    platform::render::PlatformOverlays overlays(engine, interactive, [&](const std::string& url) {
        if (!interactive) {
            std::fprintf(stderr, "cupcake: link not opened in a scripted run: %s\n", url.c_str());
        } else if (int pid = openInBrowser(url); pid > 0) {
            launched.children.push_back(pid);
        } else {
            std::fprintf(stderr, "cupcake: could not open the browser for %s\n", url.c_str());
        }
    });
    PointerInput pointer;
    // Sound from the first frame on: sources that play on awake start in it.
    engine.system<platform::Audio>().setDevice(openAudio(engine.log()));
    SoundButton soundButton(engine);
    // Scripted and autoplay runs get the same input as headless ones, so no button there.
    if (interactive) painter.soundButton = &soundButton;
    screenshots = [&](platform::Engine& e, const std::string& file) {
        painter.shoot(e, window, &overlays, file);
    };

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = ticksPerSecond / 60;
    Uint64 due = SDL_GetPerformanceCounter();
    uint64_t frames = 0;
    bool closed = false;
    platform::Input scripted;
    try {
        while (!closed && !engine.app().quitRequested() && !platform::runMustEnd(engine) &&
               (!run.maxFrames || frames < *run.maxFrames)) {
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
            engine.camera().setScreen(pw, ph);

            platform::Input player;
            if (run.input) {
                if (!run.input->nextFrame(engine, scripted)) break;
                player = scripted;
            } else {
                player = pointer.frame();
            }
            platform::Input input = overlays.update(player, pw, ph);
            if (interactive) {
                bool bannerOnTop = overlays.bannerHeight() > 0 && overlays.bannerY() > float(ph) / 2;
                input = soundButton.update(input, pw, ph, bannerOnTop ? overlays.bannerHeight() : 0);
            }
            if (input.released) engine.app().setCursorVisible(true);
            engine.tick(input);
            ++frames;
            if (!engine.fatalError().empty()) throw platform::ContentError(engine.fatalError());
            SDL_ShowCursor(engine.app().cursorVisible() ? SDL_ENABLE : SDL_DISABLE);

            painter.paint(engine, window, &overlays);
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
        if (!run.shotAtExit.empty()) screenshots(engine, run.shotAtExit);
    } catch (...) {
        screenshots = nullptr;
        throw;
    }
    screenshots = nullptr;
    return frames;
}

platform::ScreenshotHook offscreenScreenshots() {
    struct Offscreen {
        std::unique_ptr<GlWindow> window;
        int width = 0, height = 0;
        bool failed = false;
        Painter painter;
    };
    auto state = std::make_shared<Offscreen>();
    return [state](platform::Engine& engine, const std::string& file) {
        Offscreen& s = *state;
        int w = engine.camera().screenWidth(), h = engine.camera().screenHeight();
        if (s.failed)
            throw platform::OutputError(file + ": cannot write the screenshot: no offscreen drawing");
        if (!s.window || s.width != w || s.height != h) {
            s.window.reset();
            try {
                s.window = std::make_unique<GlWindow>(
                    WindowOptions{.width = w, .height = h, .hidden = true, .offscreen = true});
            } catch (const WindowError& e) {
                s.failed = true;
                throw platform::OutputError(file + ": cannot write the screenshot: " + e.what());
            }
            s.width = w;
            s.height = h;
        }
        s.painter.shoot(engine, *s.window, nullptr, file);
    };
}

} // namespace backend
