// The html5 event callbacks and the pointer state they feed. Touch handlers take the events whole
// (no scrolling, zooming or emulated mouse events on the canvas); keys other than the back keys
// are left to the browser.
#include "backend/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

// The back gesture steps the page's history back: a step of our own is kept on top of the page so
// that the step lands here as popstate instead of leaving the game.
// clang-format off
EM_JS(void, cupcake_listen_back_gesture, (backend::WebInput* input), {
    history.pushState({cupcake: true}, "");
    window.addEventListener("popstate", function() { Module._cupcake_back_gesture(input); });
});
EM_JS(void, cupcake_rearm_back_gesture, (), {
    history.pushState({cupcake: true}, "");
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void cupcake_back_gesture(backend::WebInput* input) {
    input->backGesture();
}

namespace backend {

namespace {

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& in = *static_cast<WebInput*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (in.finger < 0) {
                in.finger = t.identifier;
                in.press(double(t.targetX), double(t.targetY));
            }
        } else if (t.identifier == in.finger) {
            in.moveTo(double(t.targetX), double(t.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                in.release();
                in.finger = -1;
            }
        }
    }
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& in = *static_cast<WebInput*>(data);
    if (in.finger >= 0 || e->button != 0) return EM_FALSE; // a finger is the pointer now
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        in.press(double(e->targetX), double(e->targetY));
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        in.release();
    else
        in.moveTo(double(e->targetX), double(e->targetY));
    return EM_TRUE;
}

// A button let go outside the page still ends the press.
EM_BOOL onMouseUpAnywhere(int, const EmscriptenMouseEvent* e, void* data) {
    auto& in = *static_cast<WebInput*>(data);
    if (in.finger < 0 && e->button == 0) in.release();
    return EM_FALSE;
}

bool isBackKey(const EmscriptenKeyboardEvent* e) {
    return std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
           std::strcmp(e->key, "BrowserBack") == 0;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    if (!isBackKey(e)) return EM_FALSE;
    if (!e->repeat) static_cast<WebInput*>(data)->setBackKey(type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

} // namespace

void WebInput::listen(const char* canvas) {
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouseUpAnywhere);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    cupcake_listen_back_gesture(this);
}

void WebInput::setSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    space_ = platform::PointerSpace::of(cssWidth, cssHeight, pixelWidth, pixelHeight);
}

void WebInput::moveTo(double cssX, double cssY) {
    x_ = space_.screenX(cssX);
    y_ = space_.screenY(cssY);
}

void WebInput::press(double cssX, double cssY) {
    moveTo(cssX, cssY);
    if (!down_) pressedSinceFrame_ = true;
    down_ = true;
}

void WebInput::release() {
    down_ = false;
}

void WebInput::setBackKey(bool down) {
    if (down && !backDown_) backPressedSinceFrame_ = true;
    backDown_ = down;
}

platform::Input WebInput::frame() {
    bool held = down_ || pressedSinceFrame_;
    // A back gesture is one press: down in this frame, up in the next.
    gestureTaken_ = backGesture_;
    bool back = backDown_ || backPressedSinceFrame_ || backGesture_;
    pressedSinceFrame_ = backPressedSinceFrame_ = backGesture_ = false;
    platform::Input in = last_.next(held, back);
    in.x = x_;
    in.y = y_;
    last_ = in;
    return in;
}

void WebInput::keepBackGesture(bool keep) {
    if (gestureTaken_ && keep) cupcake_rearm_back_gesture();
    gestureTaken_ = false;
}

} // namespace backend
