// Fuzz target of the script language: any text is parsed as an input script, and a script that
// parses is played on a small scene for at most two seconds of game time. A bad line, or a name
// that is not there when its line runs, must end in one ContentError of one line; a crash, any
// other escaping exception, a hang or a leak is a finding. Scripts with dump lines are parsed but
// not played, so the fuzzer writes no files.
#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/driver/Script.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Names for @NAME, @#TAG, click and call lines to find: a button, a collider and a tagged object.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Holder", "components": [{"type": "DelayedCall", "call": "Sound.SoundSource.play", "delay": 1}]},
    {"name": "Box", "tag": "Tray", "position": [1, -1], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}],
     "children": [{"name": "Button", "position": [100, 50],
                   "components": [{"type": "Button", "bindings": ["Sound.SoundSource.play"]}]}]},
    {"name": "Sound", "components": [{"type": "SoundSource"}]}
  ]
})";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        platform::Engine engine;
        fuzz::registerComponents(engine);
        platform::Script script = platform::Script::parse(text, "fuzz.script", engine.registry());
        std::vector<platform::ScriptLine> lines = script.readLines();
        if (std::any_of(lines.begin(), lines.end(), [](const platform::ScriptLine& l) {
                return l.kind == platform::ScriptLine::Kind::Dump;
            }))
            return 0;
        platform::Engine::Scope scope(engine); // script calls run between frames
        engine.log().setMemoryLimit(64);
        engine.setSceneSource(std::make_unique<fuzz::TextScene>(engine, kScene, "fuzz scene"));
        engine.loadSceneNow(0);
        platform::ScriptPlayer player(std::move(script));
        platform::Input input;
        for (int frame = 0; frame < 120 && player.nextFrame(engine, input); ++frame)
            engine.tick(input);
    } catch (const platform::ContentError& e) {
        fuzz::requireOneLine("script", e.what());
    }
    return 0;
}
