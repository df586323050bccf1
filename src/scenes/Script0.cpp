// The title scene's opening, title-text loop, music start and button operations. Objects are looked
// up anew at each use; a missing one stops the step in progress (the engine logs it).
#include "scenes/Script0.h"

#include "platform/media/Sound.h"
#include "platform/motion/Tween.h"

namespace game {

namespace tw = platform::tween;

namespace {
platform::ObjectRef find(std::string_view name) {
    return platform::Engine::current().find(name);
}
} // namespace

void Script0::onActivate() {
    tw::init();
    tw::jump(find("Cake"), {0.12f, 0, 0}, 1, 1, 1,
             {.delay = 1, .onComplete = [self = self<Script0>()] { self->La(); }});
    platform::startRoutine(*this, movement());
    auto& music = find("BGS")->get<platform::SoundSource>();
    music.setVolume(1);
    // Coming back to the title must not start the tune over.
    if (!music.isPlaying()) music.play();
}

void Script0::La() {
    tw::scale(find("Layer"), {1, 1, 1}, 0);
}

platform::Routine Script0::movement() {
    for (int32_t i = 0; i < 100000; ++i) {
        tw::moveY(find("Text"), 3.28f, 1, {.delay = 1, .ease = platform::Ease::OutBounce});
        co_await platform::wait(2);
        tw::moveY(find("Text"), 3.77f, 2);
    }
}

void Script0::next() {
    loadScene(Scene::Kitchen);
}

void Script0::Soundss() {
    find("Dip")->get<platform::SoundSource>().play();
}

void Script0::P() {
    platform::App& app = platform::Engine::current().app();
    app.openLink(app.settings.privacyPolicyUrl);
}

} // namespace game
