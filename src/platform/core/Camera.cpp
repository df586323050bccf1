// Orthographic mapping between screen pixels and world units.
#include "platform/core/Camera.h"

#include <algorithm>

namespace platform {

void Camera::setScreen(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

float Camera::halfHeight() const {
    return std::max(size, size * safeAspect / aspect());
}

Vec3 Camera::screenToWorld(Vec3 s) const {
    float u = unitsPerPixel();
    return {position.x + (s.x - width_ * 0.5f) * u, position.y + (s.y - height_ * 0.5f) * u,
            position.z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
    float u = unitsPerPixel();
    return {(w.x - position.x) / u + width_ * 0.5f, (w.y - position.y) / u + height_ * 0.5f,
            w.z - position.z};
}

Ray Camera::screenRay(float x, float y) const {
    return {screenToWorld({x, y, nearPlane}), {0, 0, 1}};
}

} // namespace platform
