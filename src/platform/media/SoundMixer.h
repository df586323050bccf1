// The player's volume of each sound channel (effects, music, jingles) laid over the backend's
// device: every source plays through the mixer, which hands the device the source's volume times
// its channel's, and changes the channel's sources at once when that volume changes. The device's
// own channel gains and ramps come on top. Knows no audio library.
#pragma once

#include "platform/media/Sound.h"

#include <map>
#include <memory>

namespace platform {

class SoundMixer final : public AudioDevice {
  public:
    // `device` is the holder of the device to play on (it may be replaced meanwhile); it must
    // outlive the mixer.
    explicit SoundMixer(const std::unique_ptr<AudioDevice>& device) : device_(device) {}

    void load(const SoundClips& clips) override { device_->load(clips); }
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override;
    void pause(int source) override { device_->pause(source); }
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    void setChannel(int source, SoundChannel channel) override;
    void advance(double dt) override { device_->advance(dt); }

    // Clamped to 0..1; the channel's playing and paused sources change at once.
    void setChannelVolume(SoundChannel channel, float volume);
    float channelVolume(SoundChannel channel) const;

  private:
    struct Voice {
        SoundChannel channel = SoundChannel::Effects;
        float volume = 1;
        bool active = false; // playing or paused
    };

    const std::unique_ptr<AudioDevice>& device_;
    std::map<int, Voice> voices_;
    std::map<SoundChannel, float> volumes_; // 1 when absent
};

} // namespace platform
