// Vector, quaternion and matrix arithmetic used by transforms, physics and the renderer.
#include "platform/core/Math.h"

namespace platform {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
} // namespace

// fmod keeps the sign of a, so -30 stays -30 and becomes 330, while 725 becomes 5. Snapping both
// ends to 0 keeps rounding noise around a whole turn from flipping between 0 and almost 360.
float wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f || r < 1e-4f) r = 0;
    return r;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The axis must have length 1: it is not normalised here, and rotate() and inverse() rely on a
// unit quaternion.
Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float h = degrees * kDeg * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::fromEuler(Vec3 e) {
    // z first, then x, then y (as seen from the parent): q = qy * qx * qz
    return axisAngle({0, 1, 0}, e.y) * axisAngle({1, 0, 0}, e.x) * axisAngle({0, 0, 1}, e.z);
}

// The product turns by o first, then by this one.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

// Gives q * v * inverse(q) with two cross products, for a unit quaternion. A quarter turn about z
// takes {1, 0, 0} to {0, 1, 0}: t is {0, 1.414, 0}, v + t * w is {1, 1, 0}, and the last cross
// product adds {-1, 0, 0}.
Vec3 Quat::rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler (y * x * z): matrix element r21 = -sin(x).
    float sx = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = sx > 1 ? 1 : sx < -1 ? -1 : sx;
    float ex, ey, ez;
    // Within about 0.26 degrees of x = 90 or -90, y and z turn about the same line and cannot be
    // told apart. z is set to 0 and y takes the whole turn: {90, 50, 20} comes back as about {90,
    // 30, 0}, the same rotation.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sx);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrap360(ex / kDeg), wrap360(ey / kDeg), wrap360(ez / kDeg)};
}

Mat4 Mat4::trs(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r.rotate({1, 0, 0}) * s.x, cy = r.rotate({0, 1, 0}) * s.y, cz = r.rotate({0, 0, 1}) * s.z;
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k)
                v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Vec3 Mat4::point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::vector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverseAffine() const {
    // General 3x3 inverse (scales may be non-uniform), then the translation.
    float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    // For a matrix from trs() the determinant is the product of the three scales, so a zero scale
    // on one axis ends here. The result is all zeros, which sends every point to the origin
    // instead of dividing by zero.
    if (std::fabs(det) < 1e-20f) {
        for (float& v : r.m)
            v = 0;
        return r;
    }
    float inv = 1.0f / det;
    r.m[0] = A * inv, r.m[4] = -(b * i - c * h) * inv, r.m[8] = (b * f - c * e) * inv;
    r.m[1] = B * inv, r.m[5] = (a * i - c * g) * inv, r.m[9] = -(a * f - c * d) * inv;
    r.m[2] = C * inv, r.m[6] = -(a * h - b * g) * inv, r.m[10] = (a * e - b * d) * inv;
    r.m[3] = r.m[7] = r.m[11] = 0, r.m[15] = 1;
    // Undoing p -> L * p + t needs -(inverse L) * t, so the nine linear elements must be filled in
    // before vector() is called.
    Vec3 t = r.vector({m[12], m[13], m[14]});
    r.m[12] = -t.x, r.m[13] = -t.y, r.m[14] = -t.z;
    return r;
}

// The result is not wrapped, so that interpolating towards it takes the short way: from 350 to 10
// gives 370, a step of 20. A difference of exactly half a turn keeps its sign.
float shortestAngleTarget(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return from + d;
}

} // namespace platform
