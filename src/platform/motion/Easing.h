// Easing curves for tweens: the usual named family (linear, quad, cubic, quart, quint, sine, expo,
// circ, back, elastic, bounce in their in/out/in-out forms) and the lookup of a curve by its name.
// Pure functions; no state.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// After Linear, each family's in, out and in-out, in this order (Easing.cpp relies on it).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Number of Ease values, for tables over all of them.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1; back and elastic leave [0, 1] in between.
// t outside [0, 1] is clamped.
double ease(Ease curve, double t);

// The curve's name as game code and named tween arguments write it ("linear", "easeOutBounce").
std::string_view easeName(Ease curve);

// The curve with exactly that name; empty for an unknown name.
std::optional<Ease> easeNamed(std::string_view name);

} // namespace platform
