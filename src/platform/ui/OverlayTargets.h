// The list of what the platform draws over the game this frame (the sound button, an advert's
// close button, the gate's digits, ...), kept by the engine as a facility so that a script's
// `click NAME` can press them and the dump can show them. The frame driver's overlays fill it.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/ScreenRect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct OverlayTarget {
    std::string name;
    bool visible = false;
    std::optional<ScreenRect> hit; // screen pixels, origin bottom-left; none when it takes no press
};

class OverlayTargets : public System {
  public:
    // Replaced whole after every frame's overlays update.
    std::vector<OverlayTarget> targets;

    // The target of that name; nullptr when the platform draws none by that name.
    const OverlayTarget* find(std::string_view name) const {
        for (const auto& t : targets)
            if (t.name == name) return &t;
        return nullptr;
    }
    // True while a full-screen advert or the parental gate stands over the game.
    bool gameCovered() const {
        for (const char* name : {"Advert", "GateClose"})
            if (const OverlayTarget* t = find(name); t && t->visible) return true;
        return false;
    }
    void advance(double) override {}

    // The engine's list, installed on first use.
    static OverlayTargets& of(Engine& engine) {
        if (auto* t = engine.trySystem<OverlayTargets>()) return *t;
        return engine.addSystem<OverlayTargets>();
    }
};

} // namespace platform
