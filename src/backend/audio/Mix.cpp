// Channel gains and the ducking ramp.
#include "backend/audio/Mix.h"

#include <algorithm>

namespace backend {

float channelGain(platform::SoundChannel channel) {
    switch (channel) {
    case platform::SoundChannel::Music:
        return 0.63f; // with the files' levels, about 6 dB under the effects (tests/audio)
    case platform::SoundChannel::Jingle:
        return 0.9f;
    case platform::SoundChannel::Effects:
        break;
    }
    return 1.0f;
}

float Ducking::advance(double dt, bool jinglePlaying) {
    const float span = 1 - kDucked;
    if (jinglePlaying)
        gain_ = std::max(kDucked, gain_ - float(span * dt / kDown));
    else
        gain_ = std::min(1.0f, gain_ + float(span * dt / kUp));
    return gain_;
}

} // namespace backend
