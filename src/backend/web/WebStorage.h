// The player's settings in the browser's local storage, under one key of the page's origin. A
// browser that refuses storage (private modes, blocked cookies) reads as nothing stored and
// reports a failed write; neither is an error.
#pragma once

#include "platform/services/PlayerSettings.h"

namespace backend {

class LocalStorageSettings final : public platform::PlayerSettingsStore {
  public:
    static constexpr const char* kKey = "cupcake.settings";

    std::optional<std::string> read() override;
    bool write(const std::string& text, std::string& problem) override;
    std::string describe() const override { return "local storage"; }
};

} // namespace backend
