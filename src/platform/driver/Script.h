// The input script language of headless runs and whole-scene tests, and the per-frame sources of
// input a runner can play (the script player here; the game's autoplay player elsewhere). A script
// is parsed whole before anything runs; names in it are looked up when their line runs.
//
// One command a line; '#' at the start of a line or after a space begins a comment:
//   wait SECONDS | frames N                  let time pass (the frames of that time)
//   down P | move P | up                     pointer pressed at / moved to P, released: one frame
//   drag P SECONDS                           held and moved in a straight line, one step a frame,
//                                            ending exactly at P (pressed first if it was up)
//   tap P | click NAME                       pressed in one frame, released in the next
//   key back                                 back key down in one frame, up in the next
//   hold back SECONDS                        back key held for the frames of that time
//   call [PATH.]Type.operation [INT]         the operation, as a button would: one frame
//   shot FILE.png | dump FILE                screenshot / dump now: no frame
// NAME is an object or what the platform draws over the game ("SoundButton", "GateDigit4", ...).
// P is "X Y" in world units of the main camera, "@NAME" (the world position of the active object of
// that name, or at that path) or "@#TAG" (of the first active object with that tag); an object on a
// canvas stands where the canvas shows it.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/driver/InputSource.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One parsed line.
struct ScriptLine {
    enum class Kind { Wait, Down, Move, Drag, Up, Tap, Click, Key, Hold, Call, Shot, Dump };
    struct Point {
        enum class By { Coordinates, Name, Tag } by = By::Coordinates;
        float x = 0, y = 0;
        std::string name; // name, path or tag
    };

    Kind kind = Kind::Wait;
    int line = 0;                // 1-based line number in the script
    long long frames = 0;        // Wait, Drag, Hold
    Point point;                 // Down, Move, Drag, Tap
    std::string text;            // Click: the object; Shot, Dump: the file; Call: the path (may be empty)
    std::string type, operation; // Call
    std::optional<int> argument; // Call
};

// A checked script. Only its text is kept: lines are read again as they are played, so a script
// takes little more memory than its file.
class Script {
  public:
    // Checks every line; throws ContentError "<name>: line N: <what is wrong>" at the first bad
    // one. Operations of call lines are checked against registry (the engine's that will run it),
    // which must outlive the script.
    static Script parse(std::string_view text, const std::string& name, const Registry& registry);
    // The same, keeping the text without a copy.
    static Script fromText(std::string text, const std::string& name, const Registry& registry);

    const std::string& name() const { return name_; }
    // The line after byte offset `at` of the text (blank and comment lines skipped), and the offset
    // after it; false at the end. `number` counts the text's lines read so far.
    bool next(size_t& at, int& number, ScriptLine& out) const;
    // Every line, parsed again into a new list (for tests and tools).
    std::vector<ScriptLine> readLines() const;

  private:
    std::string name_, text_;
    const Registry* registry_ = nullptr;
};

// Plays a script one frame at a time. Lookups failing when their line runs throw ContentError
// naming the line, and a dump or shot that cannot be written OutputError; an operation that fails
// inside follows the failure rule and the run goes on.
class ScriptPlayer : public InputSource {
  public:
    explicit ScriptPlayer(Script script, ScreenshotHook screenshot = {});
    bool nextFrame(Engine& engine, Input& input) override;

  private:
    void begin(Engine& engine, const ScriptLine& line);
    Vec3 screenPoint(Engine& engine, const ScriptLine& line, const ScriptLine::Point& p) const;
    [[noreturn]] void fail(const ScriptLine& line, const std::string& what) const;

    Script script_;
    ScreenshotHook screenshot_;
    size_t next_ = 0;                  // offset of the next line to begin in the script's text
    int number_ = 0;                   // text lines read so far
    ScriptLine current_;               // line whose frames are being played
    bool playing_ = false;             // current_ holds a line
    long long frame_ = 0, frames_ = 0; // frame within the current line, and its number of frames
    Vec3 from_{}, to_{};               // screen points of the current line
    OperationCall call_;
    bool held_ = false, back_ = false; // pointer and back key state carried between frames
    float x_ = 0, y_ = 0;              // pointer, screen pixels
    Input last_;
};

} // namespace platform
