// The easing formulas and their name table. Back and elastic use the customary constants (overshoot
// 1.70158, period 0.3; in-out: overshoot times 1.525, period 0.45), so each name gives the curve
// animators expect of it.
#include "platform/motion/Easing.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;

double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5 / d, n * t * t + 0.75;
    if (t < 2.5 / d) return t -= 2.25 / d, n * t * t + 0.9375;
    return t -= 2.625 / d, n * t * t + 0.984375;
}

double inPower(double t, int n) {
    return std::pow(t, n);
}
double inSine(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double inExpo(double t) {
    return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
}
double inCirc(double t) {
    return 1 - std::sqrt(1 - t * t);
}
double inBack(double t, double s) {
    return (s + 1) * t * t * t - s * t * t;
}
double inElastic(double t, double period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2, 10 * t - 10) * std::sin((t - 1 - period / 4) * (2 * kPi / period));
}
double inBounce(double t) {
    return 1 - outBounce(1 - t);
}

// Every family has an in-curve; out is its mirror, in-out the two halves (back and elastic with
// their wider in-out constants).
double inCurve(int family, double t, bool inOut) {
    switch (family) {
    case 0:
        return inPower(t, 2);
    case 1:
        return inPower(t, 3);
    case 2:
        return inPower(t, 4);
    case 3:
        return inPower(t, 5);
    case 4:
        return inSine(t);
    case 5:
        return inExpo(t);
    case 6:
        return inCirc(t);
    case 7:
        return inBack(t, inOut ? kBack * 1.525 : kBack);
    case 8:
        return inElastic(t, inOut ? 0.45 : 0.3);
    default:
        return inBounce(t);
    }
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",         "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",  "easeOutCubic",
    "easeInOutCubic", "easeInQuart",   "easeOutQuart",   "easeInOutQuart",   "easeInQuint",  "easeOutQuint",
    "easeInOutQuint", "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInExpo",   "easeOutExpo",
    "easeInOutExpo",  "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "easeInBack",   "easeOutBack",
    "easeInOutBack",  "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce", "easeOutBounce",
    "easeInOutBounce"};

} // namespace

double ease(Ease curve, double t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    if (curve == Ease::Linear) return t;
    // After Linear the values come in threes: in, out, in-out of one family.
    int index = static_cast<int>(curve) - 1;
    int family = index / 3;
    switch (index % 3) {
    case 0:
        return inCurve(family, t, false);
    case 1:
        return 1 - inCurve(family, 1 - t, false);
    default:
        return t < 0.5 ? inCurve(family, 2 * t, true) / 2 : 1 - inCurve(family, 2 - 2 * t, true) / 2;
    }
}

std::string_view easeName(Ease curve) {
    return kNames[static_cast<size_t>(curve)];
}

std::optional<Ease> easeNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace platform
