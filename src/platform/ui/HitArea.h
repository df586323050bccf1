// Where on the screen a press reaches an object: the screen rectangle of its enabled colliders (world
// objects) or of its enabled button (overlay objects). One computation for the dump, the built-in
// player and the layout tests; what covers a point is the platform overlays, then the pointer's hit test.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/ScreenRect.h"

#include <optional>
#include <string>

namespace platform {

// The rectangle inside which a press reaches the object, clipped to the screen; nullopt when the
// object is inactive, has no enabled collider a pointer ray can hit nor an enabled button on an
// active canvas, is scaled to nothing, or lies wholly off screen. A turned box gives its bounds.
std::optional<ScreenRect> pressArea(const Object& object);

// The part of the press area where a press reaches this object and nothing laid over it (the
// pointer's own hit test, on a grid of points), and the point a child would press: the middle of
// that part, or the reaching point nearest to it when the middle is covered.
struct VisiblePress {
    ScreenRect area;
    float x = 0, y = 0;
};
// nullopt when no point of the press area reaches the object.
std::optional<VisiblePress> visiblePress(const Object& object);

// The name of the platform overlay shown over that screen point (the sound button, the banner, an
// advert, the gate); empty when none is.
std::string overlayAt(const Engine& engine, float screenX, float screenY);
// True when a press at that screen point reaches the object: no platform overlay takes it first,
// and the pointer's hit test picks the object.
bool pressReaches(const Object& object, float screenX, float screenY);

} // namespace platform
