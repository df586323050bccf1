// The script language: the table of bad lines with their line numbers, the frames each line kind
// uses and the input it gives, lookups when a line runs, calls, dumps, and the headless runner's
// ways of ending.
#include "platform/driver/Script.h"
#include "ErrorText.h"
#include "backend/headless/HeadlessRunner.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
using platformtest::errorOf;

// Counts what reaches it, so tests can read a script's effect from the world and not only from the
// input. The call operations change total, pointer events change downs and ups, and downFrame
// keeps the engine frame of the latest press. The broken operation looks up an object no test
// creates and so stands for game code that fails while a script plays.
struct ScriptProbe : Component {
    int total = 0;
    int downs = 0, ups = 0;
    uint64_t downFrame = 0;
    void hit() { ++total; }
    void add(int n) { total += n; }
    void broken() { (void)engine().find("Ghost")->name(); }
    void onPointerDown() override {
        ++downs;
        downFrame = engine().frame();
    }
    void onPointerUp() override { ++ups; }
};

// Script::parse checks call lines against this registry, so the type has to be in it before a
// script that calls it is read. The operations cover both shapes of call: add takes an int, while
// hit and broken take nothing, and that is why "call A.ScriptProbe.hit 3" can be refused without
// running it.
void registerTypes(Engine& engine) {
    engine.registry()
        .add<ScriptProbe>("ScriptProbe")
        .op("hit", &ScriptProbe::hit)
        .op("add", &ScriptProbe::add)
        .op("broken", &ScriptProbe::broken);
}

// GoogleTest builds a new fixture for each test, so objects, log and frame count start afresh
// there. Inside one test the engine is shared by successive play() calls, and totals and error
// counts add up across them.
class ScriptTest : public testing::Test {
  protected:
    void SetUp() override { registerTypes(engine); }

    // A box the pointer can press, at a world position.
    Object& box(const std::string& name, Vec3 at) {
        Object& o = *engine.create(name);
        o.transform().setPosition(at);
        o.add<Collider>();
        o.add<ScriptProbe>();
        return o;
    }

    // Plays the script to its end, ticking the engine; returns the input of every frame.
    std::vector<Input> play(const std::string& text) {
        // Parsing comes first, so a script with a bad line throws here before the engine has
        // ticked. Errors found only while playing, such as a missing object, come out of nextFrame
        // below and lose the frames gathered so far.
        ScriptPlayer player(Script::parse(text, "s.txt", engine.registry()));
        std::vector<Input> frames;
        Input in;
        // nextFrame must come before tick: it runs the lines that use no frame, fills in the input
        // for the coming one, and returns false at the end of the script without a frame to tick.
        // The size of the result is therefore the number of frames the script used.
        while (player.nextFrame(engine, in)) {
            frames.push_back(in);
            engine.tick(in);
        }
        return frames;
    }

    Vec3 screen(float x, float y) const { return engine.camera().worldToScreen({x, y, 0}); }

    Engine engine;
    // Declared after engine because members are built in order and destroyed in reverse: the scope
    // must begin once the engine exists and end before it goes.
    Engine::Scope current{engine}; // call lines run between frames, as in a runner
};

TEST_F(ScriptTest, BadLinesStopBeforeAnythingRunsNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1", R"(s.txt: line 1: unknown command "jump")"},
        {"# setup\n\nwait 1\n  bogus", R"(s.txt: line 4: unknown command "bogus")"},
        {"wait", R"(s.txt: line 1: wait: expected "wait SECONDS")"},
        {"wait 1 2", R"(s.txt: line 1: wait: expected "wait SECONDS")"},
        {"wait -1", R"(s.txt: line 1: wait: "-1" is not a number of seconds (0 to 1000000))"},
        {"wait inf", R"(s.txt: line 1: wait: "inf" is not a number of seconds (0 to 1000000))"},
        {"frames 2.5", R"(s.txt: line 1: frames: "2.5" is not a whole number of frames)"},
        {"down 1", R"(s.txt: line 1: down: expected "down X Y" or "down @NAME")"},
        {"move 1 y", R"(s.txt: line 1: move: "y" is not a number)"},
        {"tap @", R"(s.txt: line 1: tap: expected "tap X Y" or "tap @NAME")"},
        {"drag 1 2", R"(s.txt: line 1: drag: expected "drag X Y SECONDS" or "drag @NAME SECONDS")"},
        {"drag 1 2 x", R"(s.txt: line 1: drag: "x" is not a number of seconds (0 to 1000000))"},
        {"up now", R"(s.txt: line 1: up: expected "up")"},
        {"click", R"(s.txt: line 1: click: expected "click NAME")"},
        {"key enter", R"(s.txt: line 1: key: expected "key back")"},
        {"hold back", R"(s.txt: line 1: hold: expected "hold back SECONDS")"},
        {"hold front 1", R"(s.txt: line 1: hold: expected "hold back SECONDS")"},
        {"call hit", R"(s.txt: line 1: call: expected "call [PATH.]Type.operation [INT]")"},
        {"call A..hit", R"(s.txt: line 1: call: expected "call [PATH.]Type.operation [INT]")"},
        {"call Nope.hit", R"(s.txt: line 1: call: unknown component type "Nope")"},
        {"call ScriptProbe.nothing",
         R"(s.txt: line 1: call: component type "ScriptProbe" has no operation "nothing")"},
        {"call A.ScriptProbe.hit 3", R"(s.txt: line 1: call: operation "ScriptProbe.hit" takes no argument)"},
        {"shot picture.jpg", R"(s.txt: line 1: shot: expected "shot FILE.png")"},
        {"dump", R"(s.txt: line 1: dump: expected "dump FILE")"},
    };
    // Only parse is called, with no player and no objects in the engine, so these errors must come
    // from the text and the registry alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf([&] { Script::parse(c.text, "s.txt", engine.registry()); }), c.message);
    }
}

TEST_F(ScriptTest, GoodLinesParseWithCommentsAndNamesWithSpaces) {
    // The # has two roles here. After a space it starts a comment, which is cut off along with the
    // space before it, but directly after @ it marks a tag, so "@#Cream" survives as the tag
    // Cream.
    Script s = Script::parse("# a comment\n\ntap @Panel (2) # pressed\nclick Canvas/Play Button\n"
                             "drag @#Cream 0.5\ncall Panel (2).ScriptProbe.add 3\ncall ScriptProbe.hit\n",
                             "s.txt", engine.registry());
    // Seven lines of text give five script lines, since the comment and the blank line are
    // dropped. The first one kept still carries its place in the text, 3.
    ASSERT_EQ(s.readLines().size(), 5u);
    EXPECT_EQ(s.readLines()[0].line, 3);
    EXPECT_EQ(s.readLines()[0].point.name, "Panel (2)");
    EXPECT_EQ(s.readLines()[1].text, "Canvas/Play Button");
    EXPECT_EQ(s.readLines()[2].point.by, ScriptLine::Point::By::Tag);
    EXPECT_EQ(s.readLines()[2].point.name, "Cream");
    // Names may hold spaces and brackets, so a call is split from its end: the 3 is the argument,
    // ScriptProbe.add the operation, and what stands before them the path. With no path the text
    // is empty, which at run time means the first component of that type.
    EXPECT_EQ(s.readLines()[3].text, "Panel (2)");
    EXPECT_EQ(s.readLines()[3].argument, 3);
    EXPECT_EQ(s.readLines()[4].text, "");
}

TEST_F(ScriptTest, EachLineKindUsesItsFrames) {
    // The click and call cases need a live target when they run; the name and the probe on this
    // box supply both.
    box("Box", {1, 1, 0});
    std::string dumpFile = (std::filesystem::temp_directory_path() / "cupcake-script-frames.json").string();
    struct Case {
        std::string text;
        size_t frames;
    };
    // Seconds become frames at 60 a second, so 0.25 gives 15. A wait of 0 takes no frame, but a
    // drag of 0 still takes one, because the pointer needs a frame in which to arrive. The shot
    // and dump lines act between frames and add none.
    const Case cases[] = {
        {"wait 1", 60},
        {"wait 0.5", 30},
        {"wait 0", 0},
        {"frames 7", 7},
        {"down 0 0", 1},
        {"down 0 0\nmove 1 1\nup", 3},
        {"tap 0 0", 2},
        {"click Box", 2},
        {"key back", 2},
        {"hold back 0.5", 30},
        {"drag 1 1 0.25", 15},
        {"drag 1 1 0", 1},
        {"call ScriptProbe.hit", 1},
        {"shot a.png\ndump " + dumpFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(play(c.text).size(), c.frames);
    }
    std::filesystem::remove(dumpFile);
}

TEST_F(ScriptTest, PointerLinesPressMoveAndReleaseInTheirFrames) {
    // At 60 frames a second the wait is 3 frames, so the layout is: 0 down, 1 to 3 wait, 4 move, 5
    // up, 6 and 7 tap. The indexes below follow from that and shift if any line changes its
    // length.
    auto f = play("down 0 0\nwait 0.05\nmove 1 2\nup\ntap -1 1");
    ASSERT_EQ(f.size(), 8u);
    Vec3 origin = screen(0, 0), moved = screen(1, 2), tapped = screen(-1, 1);
    EXPECT_TRUE(f[0].pressed && f[0].held);
    EXPECT_EQ(f[0].x, origin.x);
    EXPECT_EQ(f[0].y, origin.y);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(f[i].held && !f[i].pressed) << i; // held through the wait
    EXPECT_EQ(f[4].x, moved.x);
    EXPECT_EQ(f[4].y, moved.y);
    EXPECT_TRUE(f[4].held && !f[4].released);
    EXPECT_TRUE(f[5].released && !f[5].held); // up, where it was moved to
    // The up line has no point of its own, so the release must happen at the last place the
    // pointer was moved to, not where it went down.
    EXPECT_EQ(f[5].x, moved.x);
    EXPECT_TRUE(f[6].pressed && f[6].held);
    EXPECT_EQ(f[6].x, tapped.x);
    EXPECT_EQ(f[6].y, tapped.y);
    EXPECT_TRUE(f[7].released);
    EXPECT_EQ(f[7].x, tapped.x);
}

TEST_F(ScriptTest, TapPressesInOneFrameAndReleasesInTheNext) {
    Object& b = box("Box", {2, 1, 0});
    auto f = play("tap @Box\nwait 0.05");
    // Two frames for the tap and three for the wait. The release needs its own frame, as one input
    // cannot show the pointer both held and let go.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[0].pressed);
    EXPECT_TRUE(f[1].released);
    EXPECT_EQ(f[1].x, f[0].x);
    // The released flag lasts a single frame; the wait after the tap must give plain idle input.
    EXPECT_FALSE(f[2].held || f[2].pressed || f[2].released);
    auto& probe = b.get<ScriptProbe>();
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(probe.ups, 1);
    // The press is delivered within the tick that receives it, and that is the engine's first,
    // numbered 0.
    EXPECT_EQ(probe.downFrame, 0u);
}

TEST_F(ScriptTest, DragMovesInAStraightLineAndEndsExactlyThere) {
    auto f = play("down 0 0\ndrag 3 -1.5 0.1\nup");
    ASSERT_EQ(f.size(), 8u); // 1 + 6 + 1
    Vec3 from = screen(0, 0), to = screen(3, -1.5f);
    // The drag's first frame has already moved one sixth of the way, and the sixth is at the end.
    // At i = 3 the pointer is halfway, over world (1.5, -0.75). Since the line is straight in
    // screen space, the check interpolates between screen points.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(f[i].held && !f[i].pressed);
        EXPECT_NEAR(f[i].x, from.x + (to.x - from.x) * float(i) / 6, 1e-3);
        EXPECT_NEAR(f[i].y, from.y + (to.y - from.y) * float(i) / 6, 1e-3);
    }
    // The steps in between are allowed rounding error, but the last must equal the target exactly,
    // so that a drop lands where the script says.
    EXPECT_EQ(f[6].x, to.x);
    EXPECT_EQ(f[6].y, to.y);
    EXPECT_TRUE(f[7].released);

    // Starting with the pointer up, the drag presses in its first frame.
    auto g = play("drag 1 1 0.05");
    // 0.05 seconds is 3 frames. The pointer is still held in the last of them, because a drag does
    // not release by itself; a script needs an up line for that.
    ASSERT_EQ(g.size(), 3u);
    EXPECT_TRUE(g[0].pressed);
    EXPECT_TRUE(g[2].held);
}

TEST_F(ScriptTest, BackKeyLines) {
    auto f = play("key back\nhold back 0.05\nwait 0.02");
    // The key press takes one frame down and one up, the hold 3 frames, and the wait of 0.02
    // seconds, 1.2 frames, comes to one.
    ASSERT_EQ(f.size(), 2u + 3u + 1u);
    EXPECT_TRUE(f[0].backPressed && f[0].backHeld);
    EXPECT_FALSE(f[1].backHeld || f[1].backPressed);
    EXPECT_TRUE(f[2].backPressed && f[2].backHeld);
    EXPECT_TRUE(f[3].backHeld && !f[3].backPressed);
    // A hold keeps the key down through its last frame and leaves the release to the frame of the
    // next line. That is why "hold back 0.5" counts as exactly 30 frames.
    EXPECT_TRUE(f[4].backHeld);
    EXPECT_FALSE(f[5].backHeld); // up in the frame after the hold
}

TEST_F(ScriptTest, NamesAreLookedUpWhenTheirLineRuns) {
    Object& b = box("Box", {0, 0, 0});
    b.setTag("Target");
    // Parsing succeeds although no object is called Ghost: names are not checked against the world
    // until their line is reached. The frames are stepped by hand here so that the box can be
    // moved between two of them.
    ScriptPlayer player(Script::parse("frames 1\ndown @Box\nup\ndown @#Target\nup\nframes 2\ntap @Ghost",
                                      "s.txt", engine.registry()));
    Input in;
    ASSERT_TRUE(player.nextFrame(engine, in));
    engine.tick(in);
    b.transform().setPosition({2, 1, 0}); // moved after the script was read
    ASSERT_TRUE(player.nextFrame(engine, in));
    EXPECT_EQ(in.x, screen(2, 1).x);
    EXPECT_EQ(in.y, screen(2, 1).y);
    engine.tick(in);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(player.nextFrame(engine, in));
        engine.tick(in);
    }
    EXPECT_EQ(b.get<ScriptProbe>().downs, 2);
    EXPECT_EQ(errorOf([&] { player.nextFrame(engine, in); }),
              R"(s.txt: line 7: no active object named "Ghost")");
}

TEST_F(ScriptTest, ControlBytesAreShownEscapedAndPointsMustBeFinite) {
    using namespace std::string_literals;
    struct Case {
        std::string text, message;
    };
    // Texts with a zero byte need the s suffix, because a plain literal would end at that byte
    // when turned into a string. The messages are raw literals, so \x00 there is four visible
    // characters, the escaped form. 1e39 is refused because the largest float is about 3.4e38; the
    // \r before a line end is accepted.
    const Case cases[] = {
        {"jump\0x"s, R"(s.txt: line 1: unknown command "jump\x00x")"},
        {"click A\0B\nframes 1"s, ""}, // names are looked up when their line runs
        {"call Script\0Probe.hit"s, R"(s.txt: line 1: call: "Script\x00Probe.hit" is not an operation)"},
        {"frames 1\r\n\x1b[2Jx 1", R"(s.txt: line 2: unknown command "\x1b[2Jx")"},
        {"tap 1e39 0", R"(s.txt: line 1: tap: "1e39" is out of range)"},
        {"drag 0 -1e300 1", R"(s.txt: line 1: drag: "-1e300" is out of range)"},
        {"move nan 0", R"(s.txt: line 1: move: "nan" is not a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string message = errorOf([&] { Script::parse(c.text, "s.txt", engine.registry()); });
        if (c.message.empty()) {
            EXPECT_EQ(message, "(no error)");
        } else {
            EXPECT_EQ(message, c.message);
        }
    }
    // This box is here so that a lookup that stopped at the zero byte would find it. The error
    // below shows that the whole name, zero byte included, is compared.
    box("A", {0, 0, 0});
    EXPECT_EQ(errorOf([&] { play("call A\0.ScriptProbe.hit"s); }),
              R"(s.txt: line 1: no active object named "A\x00")");
}

TEST_F(ScriptTest, APointWithNoFiniteScreenPositionIsABadLine) {
    // 3e38 still fits in a float, so it passes the parser's range check, and so does the drag
    // below. It is the conversion to screen units that has no finite result, which makes this an
    // error of the running line, with its own message.
    box("Far", {3e38f, 0, 0});
    EXPECT_EQ(errorOf([&] { play("frames 1\ntap @Far"); }),
              "s.txt: line 2: the point is not on the screen (no finite screen position)");
    EXPECT_EQ(errorOf([&] { play("click Far"); }),
              R"(s.txt: line 1: "Far" is not on the screen (no finite screen position))");
    EXPECT_EQ(errorOf([&] { play("drag 3e38 0 1"); }),
              "s.txt: line 1: the point is not on the screen (no finite screen position)");
}

TEST_F(ScriptTest, TheScriptKeepsOnlyItsTextAndPlaysEveryLine) {
    // Lines are read again as they run: many of them play as they were checked.
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += i % 2 ? "move 1 2\n" : "# a comment\nframes 1\n";
    Script s = Script::fromText(text, "s.txt", engine.registry());
    EXPECT_EQ(s.readLines().size(), 2000u);
    EXPECT_EQ(s.readLines().back().line, 3000);
    EXPECT_EQ(play(text).size(), 2000u);
}

TEST_F(ScriptTest, ClickPressesAWorldObjectOrACanvasButton) {
    Object& b = box("Box", {-2, 3, 0});
    play("click Box");
    EXPECT_EQ(b.get<ScriptProbe>().downs, 1);
    EXPECT_EQ(b.get<ScriptProbe>().ups, 1);

    // On a canvas the point comes from the canvas's units, not the camera.
    Object& canvas = *engine.create("Canvas");
    canvas.add<Canvas>();
    Object& button = *engine.create("Play", &canvas);
    button.transform().setLocalPosition({300, -200, 0});
    auto& probe = button.add<ScriptProbe>();
    button.add<Button>();
    engine.tick({});
    // Slashes in a name walk from parent to child, so this finds Play under Canvas. The first
    // frame is the press, and its position is compared with what the canvas itself reports.
    auto f = play("click Canvas/Play");
    Vec3 expected = canvas.get<Canvas>().screenPosition(button);
    EXPECT_EQ(f[0].x, expected.x);
    EXPECT_EQ(f[0].y, expected.y);
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(errorOf([&] { play("click Nobody"); }), R"(s.txt: line 1: no active object named "Nobody")");
}

TEST_F(ScriptTest, PointsByNameOrTagOfCanvasObjectsAreWhereTheCanvasShowsThem) {
    // "tap @Finish" presses the finish button on the overlay, as "click Finish" does; its canvas
    // units are not world units of the camera.
    Object& canvas = *engine.create("Canvas");
    canvas.add<Canvas>();
    Object& button = *engine.create("Finish", &canvas);
    button.setTag("Finish");
    button.transform().setLocalPosition({-600, 250, 0});
    auto& probe = button.add<ScriptProbe>();
    button.add<Button>();
    engine.tick({});
    Vec3 shown = canvas.get<Canvas>().screenPosition(button);
    for (const char* line :
         {"tap @Finish", "tap @#Finish", "down @Canvas/Finish\nup", "down 0 0\ndrag @Finish 0.1\nup"}) {
        SCOPED_TRACE(line);
        auto f = play(line);
        // The last frame of these scripts is the release, so the one before it has the pointer at
        // the named point: the press of a tap or down, or the final step of the drag (index 6 of
        // 8).
        const Input& last = f[f.size() - 2];
        EXPECT_EQ(last.x, shown.x);
        EXPECT_EQ(last.y, shown.y);
    }
    // Four scripts but three presses: the drag goes down at the world origin and only then moves
    // onto the button, so the button gets no press from it.
    EXPECT_EQ(probe.downs, 3);
}

TEST_F(ScriptTest, CallRunsTheOperationAsAButtonWould) {
    Object& first = box("First", {0, 0, 0});
    Object& second = box("Second", {0, 0, 0});
    // An object without the probe, for the error where the path is found but the component is not.
    engine.create("Bare");
    play("call ScriptProbe.add 5\ncall Second.ScriptProbe.add 2\ncall Second.ScriptProbe.hit");
    EXPECT_EQ(first.get<ScriptProbe>().total, 5); // without a path: the first such component
    EXPECT_EQ(second.get<ScriptProbe>().total, 3);

    // A failure inside the operation follows the failure rule and the script goes on.
    EXPECT_EQ(play("call First.ScriptProbe.broken\ncall First.ScriptProbe.hit").size(), 2u);
    // The failing call is logged once and still uses its frame, and the hit after it takes the
    // first total from 5 to 6.
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_EQ(first.get<ScriptProbe>().total, 6);

    // The wait comes first to show that the error names the line being run, and that it is raised
    // only then.
    EXPECT_EQ(errorOf([&] { play("wait 0.02\ncall Bare.ScriptProbe.hit"); }),
              R"(s.txt: line 2: "Bare" has no ScriptProbe)");
    EXPECT_EQ(errorOf([&] { play("call Gone.ScriptProbe.hit"); }),
              R"(s.txt: line 1: no active object named "Gone")");
}

TEST_F(ScriptTest, DumpLinesWriteTheStateOfThatMoment) {
    std::string file = (std::filesystem::temp_directory_path() / "cupcake-script-dump.json").string();
    play("frames 3\ndump " + file + "\nframes 2");
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in);
    // Three frames have run when the dump line is reached, and the two after it must not change
    // the file.
    EXPECT_EQ(j["frame"], 3);
    std::filesystem::remove(file);
    std::string message;
    // Only OutputError is caught, so a failed write reported as another type of exception fails
    // the test. A bad path cannot be known when the script is parsed; the error comes as the line
    // runs and still names it.
    try {
        play("dump /no/such/folder/d.json");
    } catch (const OutputError& e) {
        message = e.what();
    }
    EXPECT_EQ(message,
              "s.txt: line 1: /no/such/folder/d.json: cannot write the dump: No such file or directory");
}

TEST_F(ScriptTest, HeadlessRunEndsWithTheScriptTheFrameLimitOrQuit) {
    ScriptPlayer script(Script::parse("frames 10", "s.txt", engine.registry()));
    // The result is the number of frames of this run alone. The same engine goes on through the
    // calls below, yet they return 4 and 6, not running totals.
    EXPECT_EQ(backend::runHeadless(engine, {&script, std::nullopt}), 10u);

    ScriptPlayer longer(Script::parse("wait 10", "s.txt", engine.registry()));
    // The script would last 600 frames, so the limit ends it. With neither a script nor a limit
    // there is nothing to end the run, and it returns 0 at once.
    EXPECT_EQ(backend::runHeadless(engine, {&longer, 4}), 4u);
    EXPECT_EQ(backend::runHeadless(engine, {nullptr, 6}), 6u);
    EXPECT_EQ(backend::runHeadless(engine, {nullptr, std::nullopt}), 0u);

    engine.app().quit();
    // The quit was asked for before the run began, so not even one frame is played, though the
    // limit allows 6.
    EXPECT_EQ(backend::runHeadless(engine, {nullptr, 6}), 0u);
}

TEST_F(ScriptTest, HeadlessRunShowsAHiddenCursorOnRelease) {
    // One player is passed to three runs and keeps its place between them: the press, then the two
    // frames of waiting, then the release. The frame limits cut the script there so the cursor can
    // be changed and read in between.
    ScriptPlayer script(Script::parse("down 0 0\nframes 2\nup", "s.txt", engine.registry()));
    backend::runHeadless(engine, {&script, 1});
    engine.app().setCursorVisible(false); // as a drag would on its press
    backend::runHeadless(engine, {&script, 2});
    // The pointer is still down, so the cursor must stay hidden; the frame with the release brings
    // it back.
    EXPECT_FALSE(engine.app().cursorVisible());
    backend::runHeadless(engine, {&script, 1});
    EXPECT_TRUE(engine.app().cursorVisible());
}

} // namespace
