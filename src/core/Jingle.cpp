// The entrance and the task-done jingles. Scale 0 is read on x, the axis every pop-in tween grows.
#include "core/Jingle.h"

#include "platform/media/Sound.h"

#include <cmath>

namespace game {

namespace {
bool atZero(const platform::Object& o) {
    return std::abs(o.transform().localScale().x) < 1e-4f;
}
} // namespace

void Jingle::onActivate() {
    watching_ = bool(grows);
    if (!watching_) return play();
    hidden_ = atZero(*grows);
}

void Jingle::onFrame() {
    if (!watching_ || !grows) return;
    bool hidden = atZero(*grows);
    if (hidden_ && !hidden) play();
    hidden_ = hidden;
}

void Jingle::play() {
    object().get<platform::SoundSource>().play();
}

} // namespace game
