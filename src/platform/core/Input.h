// One frame's pointer and key input as the backend saw it. Positions are screen pixels with the
// origin at the bottom-left; only the primary pointer (first touch, or the mouse) is tracked. Also
// the mapping of a backend's own pointer coordinates to those pixels.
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

// Where a backend's pointer events are measured: a view (a window, or a page's canvas) in its own
// units from its top-left, drawn on pixelWidth x pixelHeight pixels (more on high-density screens).
struct PointerSpace {
    double width = 1, height = 1; // the view's own units
    double pixelWidth = 1, pixelHeight = 1;

    // Sizes of 0 or less count as 1 (a window being made, a canvas not laid out yet).
    static PointerSpace of(double width, double height, int pixelWidth, int pixelHeight) {
        return {width > 0 ? width : 1, height > 0 ? height : 1, pixelWidth > 0 ? double(pixelWidth) : 1,
                pixelHeight > 0 ? double(pixelHeight) : 1};
    }
    // Screen pixels, origin at the bottom-left, of a point of the view.
    float screenX(double x) const { return float(x * pixelWidth / width); }
    float screenY(double y) const { return float(pixelHeight - y * pixelHeight / height); }
};

} // namespace platform
