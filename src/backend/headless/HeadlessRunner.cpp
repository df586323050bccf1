// The headless frame loop. Like a desktop backend it shows a hidden cursor again when the pointer
// is released, so dumps of headless runs match what a player would see.
#include "backend/headless/HeadlessRunner.h"

#include "platform/driver/StopRequest.h"

namespace backend {

uint64_t runHeadless(platform::Engine& engine, const HeadlessRun& run) {
    // Script calls and overlays act between frames: the engine stays current for the whole run.
    platform::Engine::Scope scope(engine);
    uint64_t frames = 0;
    platform::Input input;
    while (!engine.app().quitRequested() && !platform::runMustEnd(engine) &&
           (!run.maxFrames || frames < *run.maxFrames)) {
        if (run.input) {
            if (!run.input->nextFrame(engine, input)) break;
        } else if (run.maxFrames) {
            input = input.next(false, false);
        } else {
            break;
        }
        if (input.released) engine.app().setCursorVisible(true);
        engine.tick(input);
        ++frames;
        if (!engine.fatalError().empty()) throw platform::ContentError(engine.fatalError());
    }
    return frames;
}

} // namespace backend
