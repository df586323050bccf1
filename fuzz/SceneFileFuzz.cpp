// Fuzz target of the scene-file loader: any text is prepared as a scene file, and a file that passes
// is built into a fresh engine and run for two frames. A bad file must end in one ContentError of
// one line; a crash, any other escaping exception, a hang or a leak is a finding.
#include "FuzzSupport.h"
#include "platform/core/Errors.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Engine engine;
    fuzz::registerComponents(engine);
    engine.log().setMemoryLimit(64);
    engine.setSceneSource(std::make_unique<fuzz::TextScene>(
        engine, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json"));
    try {
        engine.loadSceneNow(0);
    } catch (const platform::ContentError& e) {
        fuzz::requireOneLine("scene", e.what());
        return 0;
    }
    engine.tick({});
    engine.tick({});
    return 0;
}
