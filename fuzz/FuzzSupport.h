// What both fuzz targets share: the game's components registered in an engine, a scene source that
// serves one scene text as scene 0, and the check that a content error is one line.
#pragma once

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

inline void registerComponents(platform::Engine& engine) {
    game::registerGameComponents(engine.registry());
}

// Scene 0 is the given text, checked and built as a scene file named `source`.
class TextScene : public platform::SceneSource {
  public:
    TextScene(const platform::Engine& engine, std::string text, std::string source)
        : files_(engine, engine.registry(), CUPCAKE_ASSETS_DIR), text_(std::move(text)),
          source_(std::move(source)) {}
    std::unique_ptr<platform::PreparedScene> prepare(int) override {
        return files_.prepareText(text_, source_);
    }
    void build(platform::Engine& engine, int index, platform::PreparedScene& scene) override {
        files_.build(engine, index, scene);
    }

  private:
    platform::SceneFiles files_;
    std::string text_, source_;
};

// A content error must be one non-empty line; anything else is a finding.
inline void requireOneLine(const char* fuzzer, const char* what) {
    std::string_view m(what);
    if (m.empty() || m.find_first_of("\r\n") != std::string_view::npos) {
        std::fprintf(stderr, "%s fuzz: the error is not one line: \"%s\"\n", fuzzer, what);
        std::abort();
    }
}

} // namespace fuzz
