// One frame's pointer and key input as the backend saw it. Positions are screen pixels with the
// origin at the bottom-left; only the primary pointer (first touch, or the mouse) is tracked.
#pragma once

namespace platform {

struct Input {
    float x = 0, y = 0;       // pointer position, screen pixels
    bool held = false;        // primary pointer down in this frame
    bool pressed = false;     // went down in this frame
    bool released = false;    // went up in this frame
    bool backPressed = false; // back key (Escape) went down in this frame
    bool backHeld = false;    // back key down in this frame

    // Input for the next frame with the pointer held or not: edges derived from this frame.
    Input next(bool pointerHeld, bool backDown) const {
        Input n = *this;
        n.pressed = pointerHeld && !held;
        n.released = !pointerHeld && held;
        n.held = pointerHeld;
        n.backPressed = backDown && !backHeld;
        n.backHeld = backDown;
        return n;
    }
};

} // namespace platform
