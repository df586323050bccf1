// The mixer's rules, apart from any audio library: how loud each channel sits, and the ducking of
// the music while a jingle plays (a smooth ramp down and back up, never a jump, so no click).
#pragma once

#include "platform/media/Sound.h"

namespace backend {

// Gain of a channel under the source's own volume: the music sits about 6 dB under the effects.
float channelGain(platform::SoundChannel channel);

// The extra gain on the music while jingles play: 1 when none plays, kDucked under one.
class Ducking {
  public:
    static constexpr float kDucked = 0.35f; // about -9 dB
    static constexpr double kDown = 0.15;   // seconds from 1 to kDucked
    static constexpr double kUp = 0.8;      // seconds back from kDucked to 1
    // Moves the gain dt seconds towards its target; returns the new gain.
    float advance(double dt, bool jinglePlaying);
    float gain() const { return gain_; }

  private:
    float gain_ = 1;
};

} // namespace backend
