// The second tween facility: rotate-to and rotate-by about z, configured by a short list of named
// arguments ("z", "time", "easetype", "looptype"). It checks the list and hands the tween to the
// tween facility, so timing, order and the end of a destroyed target's tweens are the same.
#pragma once

#include "platform/motion/Tween.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::named {

// One argument value: a number (whole or not) or a text.
class Value {
  public:
    Value(int v) : v_(double(v)) {}              // NOLINT: arguments are written as plain literals
    Value(float v) : v_(double(v)) {}            // NOLINT
    Value(double v) : v_(v) {}                   // NOLINT
    Value(const char* v) : v_(std::string(v)) {} // NOLINT
    Value(std::string v) : v_(std::move(v)) {}   // NOLINT
    // The number, or nullptr when the value is a text.
    const double* number() const { return std::get_if<double>(&v_); }
    // The text, or nullptr when the value is a number.
    const std::string* text() const { return std::get_if<std::string>(&v_); }

  private:
    std::variant<double, std::string> v_;
};

struct Arg {
    std::string name;
    Value value;
};

// Arguments by name, e.g. {{"z", 10.0f}, {"time", 0.5}, {"looptype", "pingpong"}}. Known names:
// "z" (number, degrees or turns as the tween says; default 0), "time" (number, seconds, 0 or more;
// default 1), "easetype" (an easing name such as "linear" or "easeInBounce"; default the tween
// facility's default), "looptype" ("none", "loop" or "pingpong"; the last two repeat forever).
using Args = std::vector<Arg>;

// Turns the world z angle to "z" degrees the shorter way; x and y are left alone.
tween::Id rotateTo(tween::Target target, const Args& args);
// Turns about the world z axis by "z" whole turns (1 = 360 degrees), added to the current angle.
tween::Id rotateBy(tween::Target target, const Args& args);

// An unknown or repeated argument name, an unknown easing or loop name, or a value of the wrong
// kind writes one "error: ..." line naming it and starts nothing (the call returns 0). An empty
// target handle throws MissingObject, as for every tween.

} // namespace platform::named
