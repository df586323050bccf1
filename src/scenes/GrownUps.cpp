// Opening and closing the grown-ups' corner, its switches and its link.
#include "scenes/GrownUps.h"

#include "core/Version.h"
#include "platform/core/Engine.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Label.h"

#include <functional>
#include <string>

namespace game {

namespace {

// The one way into the corner: the platform's parental gate.
void throughGate(platform::Engine& engine, std::function<void()> onPassed) {
    engine.app().requestGate(std::move(onPassed));
}

// The corner's objects are inactive while it is closed, so they are found by path.
platform::ObjectRef part(platform::Engine& engine, std::string_view name) {
    return engine.findPath("Canvas/Corner/" + std::string(name));
}

void showSwitch(platform::Engine& engine, std::string_view name, const char* what, bool on) {
    if (platform::ObjectRef o = part(engine, name))
        o->get<platform::Sprite>().show(std::string("Corner-") + what + (on ? "-On" : "-Off"));
}

} // namespace

void GrownUps::onActivate() {
    refresh();
}

void GrownUps::refresh() {
    const platform::PlayerSettings& s = engine().app().playerSettings();
    showSwitch(engine(), "EffectsSwitch", "Effects", s.effects);
    showSwitch(engine(), "MusicSwitch", "Music", s.music);
    if (platform::ObjectRef v = part(engine(), "Version"))
        v->get<platform::Label>().text = std::string("version ") + kGameVersion;
}

void GrownUps::Open() {
    auto self = this->self<GrownUps>();
    // Passed outside the engine's frame (the gate is the platform's overlay): the engine is named.
    throughGate(engine(), [self] {
        if (!self->isLive()) return; // the title was left meanwhile
        platform::Engine& engine = self->engine();
        if (platform::ObjectRef corner = engine.findPath("Canvas/Corner")) {
            corner->setActive(true);
            self->refresh();
            engine.log().write("grown-ups: corner open");
        }
    });
}

void GrownUps::Close() {
    if (platform::ObjectRef corner = engine().findPath("Canvas/Corner")) corner->setActive(false);
}

void GrownUps::Effects() {
    platform::PlayerSettings s = engine().app().playerSettings();
    s.effects = !s.effects;
    engine().app().setPlayerSettings(s);
    platform::debugLog(std::string("grown-ups: sound effects ") + (s.effects ? "on" : "off"));
    refresh();
}

void GrownUps::Music() {
    platform::PlayerSettings s = engine().app().playerSettings();
    s.music = !s.music;
    engine().app().setPlayerSettings(s);
    platform::debugLog(std::string("grown-ups: music ") + (s.music ? "on" : "off"));
    refresh();
}

void GrownUps::Privacy() {
    platform::App& app = engine().app();
    app.openLink(app.settings.privacyPolicyUrl);
}

} // namespace game
