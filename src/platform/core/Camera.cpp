// Orthographic mapping between screen pixels and world units.
#include "platform/core/Camera.h"

#include <algorithm>

namespace platform {

// Sizes below 1 become 1, so aspect and unitsPerPixel never divide by zero. Any earlier play area
// is lost, so setPlayArea has to follow this call.
void Camera::setScreen(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    play_ = {0, 0, float(width_), float(height_)};
}

void Camera::setPlayArea(ScreenRect a) {
    float x0 = std::max(a.x, 0.0f), y0 = std::max(a.y, 0.0f);
    float x1 = std::min(a.x + a.w, float(width_)), y1 = std::min(a.y + a.h, float(height_));
    // On a 1280 by 720 screen, {-100, 0, 600, 720} is clipped to {0, 0, 500, 720}.
    play_ = x1 - x0 >= 1 && y1 - y0 >= 1 ? ScreenRect{x0, y0, x1 - x0, y1 - y0}
                                         : ScreenRect{0, 0, float(width_), float(height_)};
}

float Camera::halfHeight() const {
    // With size 5 and a safe aspect of 16:9, a 4:3 play area gives 5 * 1.778 / 1.333, about 6.67.
    return std::max(size, size * safeAspect / aspect());
}

Vec3 Camera::screenToWorld(Vec3 s) const {
    float u = unitsPerPixel();
    return {position.x + (s.x - play_.centreX()) * u, position.y + (s.y - play_.centreY()) * u,
            position.z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
    float u = unitsPerPixel();
    return {(w.x - position.x) / u + play_.centreX(), (w.y - position.y) / u + play_.centreY(),
            w.z - position.z};
}

Ray Camera::screenRay(float x, float y) const {
    return {screenToWorld({x, y, nearPlane}), {0, 0, 1}};
}

} // namespace platform
