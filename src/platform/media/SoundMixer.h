// The volume of each sound group (effects, music) laid over the backend's device: every source
// plays through the mixer, which hands the device the source's volume times its group's, and
// changes the sources of a group at once when the group's volume changes. Knows no audio library.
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

    void play(int source, const std::string& clip, double offset, bool loop, float volume) override;
    void pause(int source) override;
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    void setChannel(int source, SoundChannel channel) override;
    void load(const SoundClips& clips) override { device_->load(clips); }
    void advance(double dt) override { device_->advance(dt); }

    // Clamped to 0..1; the group's playing and paused sources change at once.
    void setGroupVolume(SoundGroup group, float volume);
    float groupVolume(SoundGroup group) const;

  private:
    struct Voice {
        SoundGroup group = SoundGroup::Effects;
        float volume = 1;
        bool active = false; // playing or paused
    };

    const std::unique_ptr<AudioDevice>& device_;
    std::map<int, Voice> voices_;
    float effects_ = 1, music_ = 1;
};

} // namespace platform
