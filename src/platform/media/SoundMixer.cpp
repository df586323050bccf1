// The group volumes applied on the way to the device.
#include "platform/media/SoundMixer.h"

#include <algorithm>

namespace platform {

void SoundMixer::play(int source, const std::string& clip, double offset, bool loop, float volume) {
    Voice& v = voices_[source];
    v.volume = volume;
    v.active = true;
    device_->play(source, clip, offset, loop, volume * groupVolume(v.group));
}

void SoundMixer::pause(int source) {
    device_->pause(source);
}

void SoundMixer::stop(int source) {
    if (auto it = voices_.find(source); it != voices_.end()) it->second.active = false;
    device_->stop(source);
}

void SoundMixer::setVolume(int source, float volume) {
    Voice& v = voices_[source];
    v.volume = volume;
    device_->setVolume(source, volume * groupVolume(v.group));
}

void SoundMixer::setChannel(int source, SoundChannel channel) {
    voices_[source].group = soundGroupOf(channel);
    device_->setChannel(source, channel);
}

void SoundMixer::setGroupVolume(SoundGroup group, float volume) {
    (group == SoundGroup::Music ? music_ : effects_) = std::clamp(volume, 0.0f, 1.0f);
    // Stopped voices are passed over, since their next play multiplies in the new group volume
    // anyway.
    for (auto& [source, v] : voices_)
        if (v.active && v.group == group) device_->setVolume(source, v.volume * groupVolume(group));
}

float SoundMixer::groupVolume(SoundGroup group) const {
    return group == SoundGroup::Music ? music_ : effects_;
}

} // namespace platform
