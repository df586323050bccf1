// The headless frame loop: idle or scripted input into the frame driver, on the camera's screen.
#include "backend/headless/HeadlessRunner.h"

#include "platform/driver/StopRequest.h"

namespace backend {

uint64_t runHeadless(platform::Engine& engine, const HeadlessRun& run,
                     platform::ScreenshotHook* screenshots) {
    // Without a source the input stays idle, and only a frame limit makes a run.
    if (!run.input && !run.maxFrames) return 0;
    // Script calls and overlays act between frames: the engine stays current for the whole run.
    platform::Engine::Scope scope(engine);
    platform::FrameDriver driver(engine, {.input = run.input, .maxFrames = run.maxFrames});
    driver.setScreen(run.screen);
    struct Unhook {
        platform::ScreenshotHook* hook;
        ~Unhook() {
            if (hook) *hook = nullptr;
        }
    } unhook{screenshots};
    if (screenshots) *screenshots = driver.screenshotHook();
    while (driver.frame(engine.camera().screenWidth(), engine.camera().screenHeight())) {
    }
    if (!run.shotAtExit.empty()) driver.screenshot(run.shotAtExit);
    return driver.frames();
}

} // namespace backend
