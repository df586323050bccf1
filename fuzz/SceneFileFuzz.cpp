// Fuzz target of the scene-file loader: any text is prepared as a scene file, and a file that passes
// is built into a fresh engine and run for two frames. A bad file must end in one ContentError of
// one line; a crash, any other escaping exception, a hang or a leak is a finding.
#include "core/GameComponents.h"
#include "platform/Engine.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/SceneFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Scene 0 is the fuzzer's text.
class TextScene : public platform::SceneSource {
  public:
    TextScene(const platform::Engine& engine, std::string text)
        : files_(engine, CUPCAKE_ASSETS_DIR), text_(std::move(text)) {}
    std::unique_ptr<platform::PreparedScene> prepare(int) override {
        return files_.prepareText(text_, "fuzz.json");
    }
    void build(platform::Engine& engine, int index, platform::PreparedScene& scene) override {
        files_.build(engine, index, scene);
    }

  private:
    platform::SceneFiles files_;
    std::string text_;
};

void requireOneLine(const char* what) {
    std::string_view m(what);
    if (m.empty() || m.find_first_of("\r\n") != std::string_view::npos) {
        std::fprintf(stderr, "scene fuzz: the error is not one line: \"%s\"\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::registerPlatformComponents();
    game::registerGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Engine engine;
    engine.log().setMemoryLimit(64);
    engine.setSceneSource(
        std::make_unique<TextScene>(engine, std::string(reinterpret_cast<const char*>(data), size)));
    try {
        engine.loadSceneNow(0);
    } catch (const platform::ContentError& e) {
        requireOneLine(e.what());
        return 0;
    }
    engine.tick({});
    engine.tick({});
    return 0;
}
