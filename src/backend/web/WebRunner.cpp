// The loop driven by the browser's display frames around the frame driver, the canvas as the
// driver's screen, the link opener and the marks the page's test reads (first frame drawn, run
// ended).
#include "backend/web/WebRunner.h"

#include "backend/web/WebCanvas.h"
#include "backend/web/WebInput.h"
#include "platform/driver/FrameDriver.h"
#include "platform/driver/StopRequest.h"
#include "platform/services/App.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OverlayTargets.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

// clang-format off
EM_JS(void, cupcake_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(void, cupcake_show_cursor, (const char* canvas, int visible), {
    var element = document.querySelector(UTF8ToString(canvas));
    if (element) element.style.cursor = visible ? "" : "none";
});
// The page reads this: when the first picture was drawn (its loading cover then goes, and what
// waited for it starts).
EM_JS(void, cupcake_mark_first_frame, (), {
    if (window.cupcakeFirstFrame === undefined) window.cupcakeFirstFrame = performance.now();
    document.body.classList.add("running");
    window.dispatchEvent(new Event("cupcake-first-frame"));
});
// clang-format on

namespace backend {

namespace {

// The page's canvas as the driver's screen; it keeps no picture to read back.
struct CanvasScreen final : platform::Screen {
    WebCanvas& canvas;
    explicit CanvasScreen(WebCanvas& c) : canvas(c) {}
    void draw(const platform::render::DrawList& picture, platform::render::TextureStore& textures,
              const std::function<void(const std::string&)>& onError) override {
        canvas.draw(picture, textures, onError);
    }
    bool read(int, int, std::vector<uint8_t>&, std::string& error) override {
        error = "the browser build takes no screenshots";
        return false;
    }
};

struct WebLoop {
    platform::Engine& engine;
    WebRun run;
    WebCanvas canvas;
    CanvasScreen screen{canvas};
    WebInput input;
    platform::FrameDriver driver;
    double owed = 0, last = 0; // seconds of game time the display owes, and when it was last asked
    bool cursorVisible = true, drawn = false, ended = false;

    WebLoop(platform::Engine& e, WebRun r)
        : engine(e), run(std::move(r)), canvas(run.canvas),
          driver(e, {.input = run.input,
                     .interactive = run.input == nullptr,
                     .launch = [this](const std::string& url) { openLink(url); }}) {
        driver.setScreen(&screen);
    }

    // "X Y" in CSS pixels from the canvas's top-left of a point in screen pixels (origin bottom-left).
    std::string cssPoint(float x, float y) const {
        double cx = x * canvas.cssWidth() / canvas.pixelWidth();
        double cy = (canvas.pixelHeight() - y) * canvas.cssHeight() / canvas.pixelHeight();
        return std::to_string(cx) + " " + std::to_string(cy);
    }

    void openLink(const std::string& url) {
        if (run.input) {
            std::fprintf(stderr, "cupcake: link not opened in a scripted run: %s\n", url.c_str());
            return;
        }
        if (platform::isWebLink(url)) cupcake_open_link(url.c_str());
    }

    void end(int status, const std::string& message) {
        ended = true;
        emscripten_cancel_main_loop();
        std::fflush(stdout);
        if (run.onEnd) run.onEnd(status, message);
    }

    // One engine frame; false when the run has ended.
    bool step() {
        platform::Input player = input.frame();
        try {
            if (!driver.frame(canvas.pixelWidth(), canvas.pixelHeight(), player)) {
                end(0, "");
                return false;
            }
        } catch (const platform::TargetUnreachable& e) {
            end(1, e.what());
            return false;
        } catch (const platform::ContentError& e) {
            end(2, e.what());
            return false;
        }
        input.keepBackGesture(!engine.app().quitRequested());
        if (engine.app().quitRequested() || platform::runMustEnd(engine)) {
            end(0, "");
            return false;
        }
        return true;
    }

    void paint() {
        driver.draw();
        if (!drawn) {
            cupcake_mark_first_frame();
            drawn = true;
            return;
        }
        if (run.afterFirstPicture && !run.afterFirstPicture()) run.afterFirstPicture = nullptr;
    }

    void frame() {
        if (ended) return;
        // Script calls and overlays act between engine frames.
        platform::Engine::Scope scope(engine);
        // One engine frame a display frame; a display faster than 60 a second skips some, and a
        // slow one never makes the game rush to catch up.
        double now = emscripten_get_now() / 1000;
        owed = std::min(owed + (now - last), platform::Engine::kFrameSeconds);
        last = now;
        if (drawn && owed < platform::Engine::kFrameSeconds * 0.75) return;
        owed = 0;

        canvas.fit();
        driver.fitScreen(canvas.pixelWidth(), canvas.pixelHeight());
        input.setSizes(canvas.cssWidth(), canvas.cssHeight(), canvas.pixelWidth(), canvas.pixelHeight());
        // Held upright the game waits, still, under the page's picture asking to turn the phone;
        // a scripted run does not wait.
        if (!canvas.upright() || run.input) {
            for (int i = 0; i < run.framesPerDisplayFrame; ++i)
                if (!step()) break;
        } else {
            input.frame(); // touches on the turn-the-phone picture are not the game's
        }
        if (engine.app().cursorVisible() != cursorVisible) {
            cursorVisible = engine.app().cursorVisible();
            cupcake_show_cursor(run.canvas.c_str(), cursorVisible);
        }
        paint();
    }
};

WebLoop* g_loop = nullptr; // the page's one loop, for the probe below

} // namespace

void startWeb(platform::Engine& engine, WebRun run) {
    run.framesPerDisplayFrame = std::max(1, run.framesPerDisplayFrame);
    // Lives as long as the page: the browser calls its frames after this returns.
    auto* loop = new WebLoop(engine, std::move(run));
    g_loop = loop;
    loop->input.listen(loop->run.canvas.c_str());
    loop->last = emscripten_get_now() / 1000;
    std::fprintf(stderr, "cupcake: %s\n", loop->canvas.describe().c_str());
    emscripten_set_main_loop_arg([](void* arg) { static_cast<WebLoop*>(arg)->frame(); }, loop, 0, 0);
}

} // namespace backend

// For the page's tests: the scene number loaded now, and the engine frames run so far; -1 before
// the frame loop starts.
extern "C" EMSCRIPTEN_KEEPALIVE int cupcake_scene() {
    return backend::g_loop ? backend::g_loop->engine.sceneIndex() : -1;
}
extern "C" EMSCRIPTEN_KEEPALIVE double cupcake_frames() {
    return backend::g_loop ? double(backend::g_loop->engine.frame()) : -1;
}

// For the page's tests: the sound button as "X Y MUTED" (CSS pixels from the canvas's top-left,
// MUTED 0 or 1); empty when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cupcake_sound_button() {
    static std::string text;
    text.clear();
    if (!backend::g_loop) return text.c_str();
    backend::WebLoop& loop = *backend::g_loop;
    const platform::SoundButton& button = loop.driver.overlays().soundButton();
    if (!button.shown()) return text.c_str();
    platform::ScreenRect c = button.hitArea();
    text = loop.cssPoint(c.centreX(), c.centreY()) + (button.muted() ? " 1" : " 0");
    return text.c_str();
}

// For the page's tests: the player's settings as "EFFECTS MUSIC" (each 0 or 1).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cupcake_settings() {
    static std::string text;
    if (!backend::g_loop) return "";
    const platform::PlayerSettings& s = backend::g_loop->engine.app().playerSettings();
    text = std::string(s.effects ? "1" : "0") + (s.music ? " 1" : " 0");
    return text.c_str();
}

// For the page's tests, which tap where the game shows things: the CSS pixel point (from the
// canvas's top-left) of the named object's origin, as "X Y", once a press there would reach the
// object; empty while none would (no active object of that name or path, still moving into place,
// or covered). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cupcake_locate(const char* name) {
    static std::string text;
    text.clear();
    if (!backend::g_loop || backend::g_loop->driver.overlays().blocking()) return text.c_str();
    backend::WebLoop& loop = *backend::g_loop;
    platform::ObjectRef found = loop.engine.find(name);
    if (!found) found = loop.engine.findPath(name);
    if (!found || !found->activeInHierarchy()) return text.c_str();
    platform::Object& o = *found;
    platform::Vec3 p;
    if (const platform::Canvas* c = platform::Canvas::of(o))
        p = c->screenPosition(o);
    else
        p = loop.engine.camera().worldToScreen(o.transform().position());
    // Something the platform draws over the game there takes the press first.
    for (const platform::OverlayTarget& t : loop.driver.overlays().targets())
        if (t.hit && t.hit->contains(p.x, p.y)) return text.c_str();
    if (loop.engine.hitTest(p.x, p.y) == &o) text = loop.cssPoint(p.x, p.y);
    return text.c_str();
}

// For the page's tests: the CSS pixel point (from the canvas's top-left) of the centre of what the
// platform draws over the game by that name ("GateDigit4", "SoundButton", ...), as "X Y", while
// a press there would reach it; empty otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cupcake_overlay(const char* name) {
    static std::string text;
    text.clear();
    if (!backend::g_loop) return text.c_str();
    backend::WebLoop& loop = *backend::g_loop;
    for (const platform::OverlayTarget& t : loop.driver.overlays().targets())
        if (t.name == name && t.hit) text = loop.cssPoint(t.hit->centreX(), t.hit->centreY());
    return text.c_str();
}

// For the page's tests: the digits the open parental gate expects; empty while it is shut.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cupcake_gate_answer() {
    static std::string text;
    text.clear();
    if (backend::g_loop && backend::g_loop->engine.app().gate().isOpen())
        text = backend::g_loop->engine.app().gate().question().answerDigits();
    return text.c_str();
}
