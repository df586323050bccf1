// An axis-aligned rectangle of the screen in pixels, origin at the bottom-left: the play area, the
// banner's strip, an overlay button's hit area.
#pragma once

namespace platform {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return !(w > 0 && h > 0); }
    // Edges included, so a press on the border counts.
    bool contains(float px, float py) const {
        return !empty() && px >= x && px <= x + w && py >= y && py <= y + h;
    }
    float centreX() const { return x + w / 2; }
    float centreY() const { return y + h / 2; }
    bool operator==(const ScreenRect&) const = default;
};

} // namespace platform
