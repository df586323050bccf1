// SDL mouse, touch and key events into the engine's one-pointer input.
#include "backend/sdl/PointerInput.h"

namespace backend {

void PointerInput::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    space_ = platform::PointerSpace::of(windowWidth, windowHeight, pixelWidth, pixelHeight);
}

// Converts with the sizes of the last setSizes call, so those must be current before an event is
// handled; runWindow sets them each frame ahead of its event poll.
void PointerInput::moveTo(double wx, double wy) {
    x_ = space_.screenX(wx);
    y_ = space_.screenY(wy);
}

void PointerInput::press() {
    down_ = true;
    // Stays set after a release, until frame() has reported the press.
    pressedSinceFrame_ = true;
}

void PointerInput::release() {
    down_ = false;
}

bool PointerInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return false; // a finger speaks for itself
        moveTo(e.motion.x, e.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // No finger is taken while the mouse holds the pointer down, so the release of a held left
        // button always gets past the finger_ test.
        if (e.button.which == SDL_TOUCH_MOUSEID || finger_ || e.button.button != SDL_BUTTON_LEFT)
            return false;
        moveTo(e.button.x, e.button.y);
        e.type == SDL_MOUSEBUTTONDOWN ? press() : release();
        return true;
    case SDL_FINGERDOWN:
        if (finger_ || down_) return false; // only the first finger is the pointer
        finger_ = true;
        fingerId_ = e.tfinger.fingerId;
        // SDL gives finger positions as fractions of the window, while moveTo wants window
        // coordinates: 0.25 across a 1280 wide window is 320.
        moveTo(e.tfinger.x * space_.width, e.tfinger.y * space_.height);
        press();
        return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // The lift of an ignored finger must not release the pointer the first one holds.
        if (!finger_ || e.tfinger.fingerId != fingerId_) return false;
        moveTo(e.tfinger.x * space_.width, e.tfinger.y * space_.height);
        if (e.type == SDL_FINGERUP) {
            finger_ = false;
            release();
        }
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) return false;
        if (e.type == SDL_KEYDOWN) {
            // Key repeats do not count as new presses; otherwise a repeat and the release between
            // the same two frames would hold the key one frame longer.
            if (!e.key.repeat) backPressedSinceFrame_ = true;
            backDown_ = true;
        } else {
            backDown_ = false;
        }
        return true;
    default:
        return false;
    }
}

platform::Input PointerInput::frame() {
    // A click quicker than a frame is held for one frame and released in the next.
    platform::Input in = last_.next(down_ || pressedSinceFrame_, backDown_ || backPressedSinceFrame_);
    in.x = x_;
    in.y = y_;
    pressedSinceFrame_ = backPressedSinceFrame_ = false;
    // Kept for the next call, which finds its press and release edges against it.
    last_ = in;
    return in;
}

} // namespace backend
