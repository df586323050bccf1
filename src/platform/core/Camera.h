// The main camera: orthographic, looking along +z. It always shows its safe area, size high and
// size * safeAspect wide about its position: a play area wider than that sees more on the sides, a
// narrower one fits the safe area's width and sees more above and below. The view fills the play
// area: the screen less what a banner keeps.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/ScreenRect.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera {
  public:
    // Half of the safe area's height in world units, its width over its height, and the camera's
    // world position.
    float size = 5;
    float safeAspect = 16.0f / 9.0f;
    Vec3 position{0, 0, -10};
    float nearPlane = 0.3f;

    // The whole screen; the play area becomes all of it.
    void setScreen(int widthPixels, int heightPixels);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // The part of the screen the view is laid out in (screen pixels, origin bottom-left), clipped to
    // the screen; an empty or wholly outside area means the whole screen.
    void setPlayArea(ScreenRect area);
    const ScreenRect& playArea() const { return play_; }
    // Of the play area.
    float aspect() const { return play_.w / play_.h; }
    // Half of the visible height in world units: size, or more on a play area narrower than the
    // safe area.
    float halfHeight() const;
    float unitsPerPixel() const { return 2 * halfHeight() / play_.h; }

    // World point of a screen point (pixels, origin bottom-left); z of the screen point is the depth
    // in front of the camera.
    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    // Ray through a screen point, starting at the near plane, along the camera's forward axis.
    Ray screenRay(float x, float y) const;

  private:
    int width_ = 1280, height_ = 720;
    ScreenRect play_{0, 0, 1280, 720};
};

} // namespace platform
