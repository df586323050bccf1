// Script parsing (every line checked before the run) and the player that turns lines into one
// Input per frame. Press and key edges come from Input::next, so a line only says what is held.
#include "platform/driver/Script.h"

#include "platform/core/Dump.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OverlayTargets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace platform {

namespace {

// seconds() refuses anything longer, which bounds the frame count it rounds to a long long. Its
// message spells the limit out as 1000000, so the two change together.
constexpr double kLongestSeconds = 1e6;

// The result is a view into s, empty when s is all blanks. '\r' counts as a blank, so lines ending
// in CRLF parse like the others.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A '#' at the start or after a space begins a comment ("@#TAG" is not one).
std::string_view stripComment(std::string_view s) {
    // "click Milk #2" is cut to "click Milk ", while "down @#TAG" stays whole because its '#'
    // follows '@'.
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

// A run of blanks counts as one separator, so no word is empty. The words are views into s and
// last as long as its text.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t b = s.find_first_not_of(" \t\r", i);
        if (b == std::string_view::npos) break;
        size_t e = s.find_first_of(" \t\r", b);
        if (e == std::string_view::npos) e = s.size();
        out.push_back(s.substr(b, e - b));
        i = e;
    }
    return out;
}

// The whole text must be consumed: "2x" reads as 2 but stops before the end and fails. from_chars
// also accepts "inf" and "nan", hence the finite test.
bool number(std::string_view s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

template <class I> bool whole(std::string_view s, I& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Escaped at once: an exception's text ends at its first NUL byte.
std::string quote(std::string_view s) {
    return "\"" + oneLine(std::string(s)) + "\"";
}

bool hasControl(std::string_view s) {
    // Taking unsigned char matters: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative and pass for control characters.
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// usage() puts quotes around the entry, so the inner quotes close and reopen them: "tap X Y" or
// "tap @NAME". A command whose parsing can reach usage() needs an entry here, since at() throws
// std::out_of_range for a missing key.
const std::map<std::string_view, std::string_view> kUsage = {
    {"wait", "wait SECONDS"},
    {"frames", "frames N"},
    {"down", "down X Y\" or \"down @NAME"},
    {"move", "move X Y\" or \"move @NAME"},
    {"drag", "drag X Y SECONDS\" or \"drag @NAME SECONDS"},
    {"up", "up"},
    {"tap", "tap X Y\" or \"tap @NAME"},
    {"click", "click NAME"},
    {"key", "key back"},
    {"hold", "hold back SECONDS"},
    {"call", "call [PATH.]Type.operation [INT]"},
    {"shot", "shot FILE.png"},
    {"dump", "dump FILE"},
};

// Reads one line; throws ContentError with the text after "line N: ".
class LineParser {
  public:
    // Holds views, so the line's text must outlive the parser. rest must come trimmed: splitLast()
    // and the comparison with "back" rely on it.
    LineParser(std::string_view command, std::string_view rest, const Registry& registry)
        : command_(command), rest_(rest), registry_(registry) {}

    [[noreturn]] void usage() const {
        throw ContentError(std::string(command_) + ": expected \"" + std::string(kUsage.at(command_)) + "\"");
    }
    [[noreturn]] void bad(const std::string& what) const {
        throw ContentError(std::string(command_) + ": " + what);
    }

    long long seconds(std::string_view s) const {
        double v = 0;
        if (!number(s, v) || v < 0 || v > kLongestSeconds)
            bad(quote(s) + " is not a number of seconds (0 to 1000000)");
        // Rounds to the nearest frame, so a very short time can give 0. Callers that need at least
        // one frame raise it themselves.
        return std::llround(v / Engine::kFrameSeconds);
    }

    // After '@' or '@#' the whole remainder is the name, so names may contain spaces. Nothing is
    // looked up here; screenPoint() does that when the line is played.
    ScriptLine::Point point(std::string_view s) const {
        ScriptLine::Point p;
        if (!s.empty() && s[0] == '@') {
            bool tag = s.size() > 1 && s[1] == '#';
            p.by = tag ? ScriptLine::Point::By::Tag : ScriptLine::Point::By::Name;
            p.name = std::string(trim(s.substr(tag ? 2 : 1)));
            if (p.name.empty()) usage();
            return p;
        }
        auto w = words(s);
        if (w.size() != 2) usage();
        double x = 0, y = 0;
        for (size_t i = 0; i < 2; ++i) {
            if (!number(w[i], i == 0 ? x : y)) bad(quote(w[i]) + " is not a number");
            // The point stores floats: 1e39 is finite as a double but beyond a float's range.
            if (!std::isfinite(float(i == 0 ? x : y))) bad(quote(w[i]) + " is out of range");
        }
        p.x = float(x), p.y = float(y);
        return p;
    }

    // The rest without its last word, and that word.
    std::pair<std::string_view, std::string_view> splitLast() const {
        // "@Big Bowl 2" splits into "@Big Bowl" and "2". A single word leaves nothing for the
        // first part and is a usage error.
        size_t at = rest_.find_last_of(" \t");
        if (at == std::string_view::npos) usage();
        return {trim(rest_.substr(0, at)), rest_.substr(at + 1)};
    }

    // Checks form only, apart from the operation of a call, which is checked against the registry.
    // Whether a named object exists is left to the player, as objects come and go during the run.
    ScriptLine parse() const {
        using K = ScriptLine::Kind;
        ScriptLine l;
        if (command_ == "wait") {
            if (words(rest_).size() != 1) usage();
            l.kind = K::Wait, l.frames = seconds(rest_);
        } else if (command_ == "frames") {
            if (words(rest_).size() != 1) usage();
            // The count is already in frames, so both this and "wait" become the one kind Wait. A
            // count of 0 is allowed and takes no frame.
            if (!whole(rest_, l.frames) || l.frames < 0)
                bad(quote(rest_) + " is not a whole number of frames");
            l.kind = K::Wait;
        } else if (command_ == "down" || command_ == "move" || command_ == "tap") {
            l.kind = command_ == "down" ? K::Down : command_ == "move" ? K::Move : K::Tap;
            l.point = point(rest_);
        } else if (command_ == "drag") {
            auto [where, time] = splitLast();
            // At least one frame, since nextFrame() passes over a line of 0 frames and the pointer
            // would not move. "drag 1 2 0" therefore jumps there in one frame.
            l.kind = K::Drag, l.point = point(where), l.frames = std::max(1LL, seconds(time));
        } else if (command_ == "up") {
            if (!rest_.empty()) usage();
            l.kind = K::Up;
        } else if (command_ == "click") {
            if (rest_.empty()) usage();
            l.kind = K::Click, l.text = std::string(rest_);
        } else if (command_ == "key") {
            if (rest_ != "back") usage();
            l.kind = K::Key;
        } else if (command_ == "hold") {
            auto w = words(rest_);
            if (w.size() != 2 || w[0] != "back") usage();
            l.kind = K::Hold, l.frames = std::max(1LL, seconds(w[1]));
        } else if (command_ == "call") {
            parseCall(l);
        } else if (command_ == "shot") {
            // The size test refuses a bare ".png", which has no name before the extension.
            if (rest_.size() <= 4 || !rest_.ends_with(".png")) usage();
            l.kind = K::Shot, l.text = std::string(rest_);
        } else if (command_ == "dump") {
            if (rest_.empty()) usage();
            l.kind = K::Dump, l.text = std::string(rest_);
        } else {
            throw ContentError("unknown command " + quote(command_));
        }
        return l;
    }

  private:
    void parseCall(ScriptLine& l) const {
        l.kind = ScriptLine::Kind::Call;
        std::string_view target = rest_;
        auto w = words(rest_);
        int arg = 0;
        // The last word is the argument only if it reads as an int. In "Drag.stop 99999999999" the
        // number does not fit, stays in the target and makes the operation two words, which ends
        // in a usage error.
        if (w.size() >= 2 && whole(w.back(), arg)) {
            l.argument = arg;
            target = splitLast().first;
        }
        // Splits from the right, so that the object's path may itself contain dots:
        // "Holder/Milk.Drag.stop" gives the path "Holder/Milk", the type "Drag" and the operation
        // "stop".
        size_t opDot = target.rfind('.');
        if (opDot == std::string_view::npos || opDot == 0 || opDot + 1 == target.size()) usage();
        size_t typeDot = target.rfind('.', opDot - 1);
        // Refuses an empty path or an empty type. With no second dot, typeDot + 1 wraps to 0,
        // which cannot equal opDot because 0 was refused above.
        if (typeDot == 0 || typeDot + 1 == opDot) usage();
        size_t typeStart = typeDot == std::string_view::npos ? 0 : typeDot + 1;
        if (typeDot != std::string_view::npos) l.text = std::string(target.substr(0, typeDot));
        l.type = std::string(target.substr(typeStart, opDot - typeStart));
        l.operation = std::string(target.substr(opDot + 1));
        // Blanks are allowed in the path but not in the type or operation.
        if (words(l.type).size() != 1 || words(l.operation).size() != 1) usage();
        if (hasControl(l.type) || hasControl(l.operation))
            bad(quote(l.type + "." + l.operation) + " is not an operation");
        try {
            // Checked while parsing, so a wrong operation stops the script before its first frame.
            // The error is thrown again through bad() to gain the "call: " prefix.
            checkOperation(registry_, l.type, l.operation, l.argument.has_value());
        } catch (const ContentError& e) {
            bad(e.what());
        }
    }

    std::string_view command_, rest_;
    const Registry& registry_;
};

// Exact name among active objects, else a path from the scene root.
ObjectRef lookup(const Engine& engine, const std::string& name) {
    ObjectRef found = engine.find(name);
    if (found) return found;
    ObjectRef atPath = engine.findPath(name);
    // When both searches fail, the empty result of the name search is returned, so that the
    // caller's describe() speaks of that one.
    return atPath ? atPath : found;
}

} // namespace

Script Script::parse(std::string_view text, const std::string& name, const Registry& registry) {
    return fromText(std::string(text), name, registry);
}

Script Script::fromText(std::string text, const std::string& name, const Registry& registry) {
    Script s;
    s.name_ = name;
    // Kept as a pointer because next() parses again during play; the registry must outlive the
    // script.
    s.registry_ = &registry;
    s.text_ = std::move(text);
    size_t at = 0;
    int number = 0;
    ScriptLine line;
    // Parses to the end and drops the results, just to throw on the first bad line. The script
    // keeps its text, and the player parses it again line by line.
    while (s.next(at, number, line)) {
    }
    return s;
}

// The caller holds the cursor: at is the offset of the next line, number the count of lines read,
// both starting at 0. Blank and comment lines count too: in "wait 1\n\ntap 2 3" the second call
// returns the tap with number 3.
bool Script::next(size_t& at, int& number, ScriptLine& out) const {
    std::string_view text = text_;
    while (at < text.size()) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = trim(stripComment(text.substr(at, end - at)));
        // After a last line without a newline this is one past the end of the text, which the
        // loop's test covers.
        at = end + 1;
        ++number;
        if (line.empty()) continue;
        size_t space = line.find_first_of(" \t");
        std::string_view command = line.substr(0, space);
        std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
        try {
            out = LineParser(command, rest, *registry_).parse();
            // Set after parsing, because the assignment above replaces the whole line.
            out.line = number;
            return true;
        } catch (const ContentError& e) {
            throw ContentError(oneLine(name_ + ": line " + std::to_string(number) + ": " + e.what()));
        }
    }
    return false;
}

std::vector<ScriptLine> Script::readLines() const {
    std::vector<ScriptLine> all;
    // Uses its own cursor, so reading the lines does not disturb a player's position.
    size_t at = 0;
    int number = 0;
    ScriptLine line;
    while (next(at, number, line))
        all.push_back(line);
    return all;
}

// ---------------------------------------------------------------- player

ScriptPlayer::ScriptPlayer(Script script, ScreenshotHook screenshot)
    : script_(std::move(script)), screenshot_(std::move(screenshot)) {}

void ScriptPlayer::fail(const ScriptLine& line, const std::string& what) const {
    throw ContentError(oneLine(script_.name() + ": line " + std::to_string(line.line) + ": " + what));
}

// Gives the pointer's position in screen terms. Plain coordinates are a world point at z = 0 put
// through the camera, not pixels. The position is taken once, when the line begins, so a target
// that moves during a drag is not followed.
Vec3 ScriptPlayer::screenPoint(Engine& engine, const ScriptLine& line, const ScriptLine::Point& p) const {
    Vec3 screen;
    if (p.by != ScriptLine::Point::By::Coordinates) {
        ObjectRef o =
            p.by == ScriptLine::Point::By::Tag ? engine.findWithTag(p.name) : lookup(engine, p.name);
        if (!o) fail(line, o.describe());
        // An overlay object is where its canvas shows it, as for click: its units are not the camera's.
        const Canvas* canvas = Canvas::of(*o);
        screen =
            canvas ? canvas->screenPosition(*o) : engine.camera().worldToScreen(o->transform().position());
    } else {
        screen = engine.camera().worldToScreen({p.x, p.y, 0});
    }
    // A non-finite value would otherwise become the pointer's position and stay there for the
    // lines that follow.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
        fail(line, "the point is not on the screen (no finite screen position)");
    return screen;
}

// Runs once per line, when its turn comes, so targets are resolved in the state the earlier lines
// left. It sets frames_, the number of Inputs the line lasts; nextFrame() then plays them.
void ScriptPlayer::begin(Engine& engine, const ScriptLine& line) {
    using K = ScriptLine::Kind;
    switch (line.kind) {
    case K::Wait:
    case K::Hold:
        frames_ = line.frames;
        break;
    case K::Down:
    case K::Move:
    case K::Tap:
        to_ = screenPoint(engine, line, line.point);
        // A tap needs one frame with the press and one with the release.
        frames_ = line.kind == K::Tap ? 2 : 1;
        break;
    case K::Drag:
        // A drag starts wherever the previous lines left the pointer.
        from_ = {x_, y_, 0};
        to_ = screenPoint(engine, line, line.point);
        frames_ = line.frames;
        break;
    case K::Up:
        frames_ = 1;
        break;
    case K::Key:
        frames_ = 2;
        break;
    case K::Click: {
        // What the platform draws over the game comes first, as it takes a press first.
        const OverlayTarget* overlay = nullptr;
        if (auto* list = engine.trySystem<OverlayTargets>()) overlay = list->find(line.text);
        // An overlay target without a hit area is not shown now, so the name is tried on the
        // game's objects before the line fails.
        if (overlay && overlay->hit) {
            to_ = {overlay->hit->centreX(), overlay->hit->centreY(), 0};
            frames_ = 2;
            break;
        }
        ObjectRef o = lookup(engine, line.text);
        if (!o && overlay) fail(line, quote(line.text) + " is not on screen now");
        if (!o) fail(line, o.describe());
        const Canvas* canvas = Canvas::of(*o);
        to_ = canvas ? canvas->screenPosition(*o) : engine.camera().worldToScreen(o->transform().position());
        if (!std::isfinite(to_.x) || !std::isfinite(to_.y))
            fail(line, quote(line.text) + " is not on the screen (no finite screen position)");
        frames_ = 2;
        break;
    }
    case K::Call: {
        ObjectRef target;
        if (line.text.empty()) {
            engine.forEachObject([&](Object& o) {
                // Keeps the first object visited that has the type; later ones are passed over.
                if (!target && o.componentByType(line.type)) target = &o;
            });
            if (!target) fail(line, "no object has a " + line.type);
        } else {
            target = lookup(engine, line.text);
            if (!target) fail(line, target.describe());
            if (!target->componentByType(line.type)) fail(line, quote(line.text) + " has no " + line.type);
        }
        // Only stored here; nextFrame() invokes it while producing the line's one frame.
        call_ = {target, line.text, line.type, line.operation, line.argument};
        frames_ = 1;
        break;
    }
    case K::Shot:
    case K::Dump:
        // A file that cannot be written ends the run (exit status 3), naming the line too.
        try {
            // Written at once, so the file shows the state after the last frame played. Without a
            // screenshot hook a shot line does nothing.
            if (line.kind == K::Dump)
                writeDump(engine, line.text);
            else if (screenshot_)
                screenshot_(engine, line.text);
        } catch (const OutputError& e) {
            throw OutputError(
                oneLine(script_.name() + ": line " + std::to_string(line.line) + ": " + e.what()));
        }
        // No frame is used: nextFrame() goes straight on to the next line.
        frames_ = 0;
        break;
    }
}

bool ScriptPlayer::nextFrame(Engine& engine, Input& input) {
    // A loop rather than a single step, because lines of 0 frames (shot, dump, "wait 0") must be
    // passed until one yields an Input or the script ends.
    while (!playing_ || frame_ >= frames_) {
        playing_ = script_.next(next_, number_, current_);
        if (!playing_) return false;
        frame_ = 0;
        begin(engine, current_);
    }
    using K = ScriptLine::Kind;
    // i counts the line's frames from 0, while frame_ already includes this one.
    long long i = frame_++;
    switch (current_.kind) {
    case K::Down:
    case K::Move:
        // A move leaves the button as it was, so it drags after a down and hovers otherwise.
        held_ = held_ || current_.kind == K::Down;
        x_ = to_.x, y_ = to_.y;
        break;
    case K::Up:
        held_ = false;
        break;
    case K::Tap:
    case K::Click:
        // The second frame releases where the first one pressed.
        if (i == 0) x_ = to_.x, y_ = to_.y;
        held_ = i == 0;
        break;
    case K::Key:
        back_ = i == 0;
        break;
    case K::Hold:
        back_ = true;
        break;
    case K::Drag: {
        // Over 4 frames the pointer stands at 1/4, 2/4 and 3/4 of the way, then exactly on to_,
        // free of rounding. The button stays held afterwards until an up, tap or click releases
        // it.
        Vec3 at = i + 1 == frames_ ? to_ : lerp(from_, to_, float(i + 1) / float(frames_));
        held_ = true;
        x_ = at.x, y_ = at.y;
        break;
    }
    case K::Call:
        // Runs before the Input is handed over, and so before the engine's tick of this frame.
        engine.guard([&] { call_.invoke(); });
        break;
    case K::Wait:
    case K::Shot:
    case K::Dump:
        break;
    }
    // held_, back_ and the position carry over between lines, so a wait keeps a pressed pointer
    // pressed. The edges come from comparing with last_, which must therefore be the Input
    // returned just before.
    Input next = last_.next(held_, back_);
    next.x = x_, next.y = y_;
    // Cleared after this frame's Input is built, so that a hold of 3 frames has the key down in
    // all 3.
    if (current_.kind == K::Hold && frame_ == frames_) back_ = false; // up in the frame after
    last_ = next;
    input = next;
    return true;
}

} // namespace platform
