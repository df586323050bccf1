// Where on the screen a press reaches an object: the screen rectangle of its enabled colliders (world
// objects) or of its enabled button (overlay objects). One computation for the dump, the built-in
// player and the layout tests. Says nothing of what covers the object; the pointer's hit test does.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/ScreenRect.h"

#include <optional>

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

} // namespace platform
