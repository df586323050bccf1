// Reading the named arguments into tween options. Every problem is found before anything starts,
// so a bad list never leaves half a tween behind.
#include "platform/motion/NamedTween.h"

#include "platform/core/Engine.h"

#include <cmath>
#include <optional>

namespace platform::named {

namespace {

struct Parsed {
    double z = 0;
    double time = 1;
    tween::Options options;
};

// Fills `out` from the list; returns the problem, or an empty text when the list is good.
std::string parse(const Args& args, Parsed& out) {
    enum Name { Z, Time, EaseType, LoopType, Known };
    constexpr std::string_view kNames[Known] = {"z", "time", "easetype", "looptype"};
    bool seen[Known] = {};
    for (const Arg& a : args) {
        int name = 0;
        while (name < Known && kNames[name] != a.name)
            ++name;
        if (name == Known) return "unknown argument \"" + a.name + "\"";
        if (seen[name]) return "argument \"" + a.name + "\" given twice";
        seen[name] = true;
        const double* number = a.value.number();
        const std::string* text = a.value.text();
        bool numeric = name == Z || name == Time;
        if (numeric && !number) return "argument \"" + a.name + "\" must be a number";
        if (!numeric && !text) return "argument \"" + a.name + "\" must be a text";
        if (numeric && !std::isfinite(*number)) return "argument \"" + a.name + "\" must be a finite number";
        switch (name) {
        case Z:
            out.z = *number;
            break;
        case Time:
            if (*number < 0) return "argument \"time\" must not be negative";
            out.time = *number;
            break;
        case EaseType:
            out.options.ease = easeNamed(*text);
            if (!out.options.ease) return "unknown easetype \"" + *text + "\"";
            break;
        default:
            if (*text == "loop" || *text == "pingpong") {
                out.options.loops = -1;
                out.options.loop = *text == "loop" ? tween::Loop::Restart : tween::Loop::Yoyo;
            } else if (*text != "none") {
                return "unknown looptype \"" + *text + "\"";
            }
        }
    }
    return {};
}

// The parsed list, or nothing after logging its problem against the target.
std::optional<Parsed> read(const char* what, const tween::Target& target, const Args& args) {
    Object& object = target.ref.checked();
    Parsed p;
    std::string problem = parse(args, p);
    if (problem.empty()) return p;
    object.engine().logError(std::string(what) + " on \"" + object.name() + "\": " + problem);
    return std::nullopt;
}

} // namespace

tween::Id rotateTo(tween::Target target, const Args& args) {
    auto p = read("named rotateTo", target, args);
    if (!p) return 0;
    return tween::rotateZTo(target, float(p->z), p->time, std::move(p->options));
}

tween::Id rotateBy(tween::Target target, const Args& args) {
    auto p = read("named rotateBy", target, args);
    if (!p) return 0;
    return tween::rotateBy(target, {0, 0, float(p->z * 360.0)}, p->time, std::move(p->options));
}

} // namespace platform::named
