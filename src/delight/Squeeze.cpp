// A squeeze for each push of cream.
#include "delight/Squeeze.h"

#include "platform/core/Engine.h"
#include "platform/media/Sound.h"

namespace game {

// Starts a sound when the trail has more children than in the frame before. The count is stored
// ahead of the early returns, so growth during a playing clip is dropped, not queued.
void Squeeze::onFrame() {
    platform::ObjectRef trailObject = engine().find(trail);
    const size_t stamps = trailObject ? trailObject->transform().childCount() : 0;
    const bool grew = stamps > stamps_;
    stamps_ = stamps;
    if (!grew) return;
    auto& sound = object().get<platform::SoundSource>();
    if (sound.isPlaying()) return;
    if (!clips.empty()) sound.clip = clips[size_t(squeezes_) % clips.size()];
    sound.play();
    ++squeezes_;
}

} // namespace game
