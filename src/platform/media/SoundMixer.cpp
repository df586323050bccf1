// The player's channel volumes applied on the way to the device.
#include "platform/media/SoundMixer.h"

#include <algorithm>

namespace platform {

void SoundMixer::play(int source, const std::string& clip, double offset, bool loop, float volume) {
    Voice& v = voices_[source];
    v.volume = volume;
    v.active = true;
    device_->play(source, clip, offset, loop, volume * channelVolume(v.channel));
}

void SoundMixer::stop(int source) {
    if (auto it = voices_.find(source); it != voices_.end()) it->second.active = false;
    device_->stop(source);
}

void SoundMixer::setVolume(int source, float volume) {
    Voice& v = voices_[source];
    v.volume = volume;
    device_->setVolume(source, volume * channelVolume(v.channel));
}

void SoundMixer::setChannel(int source, SoundChannel channel) {
    voices_[source].channel = channel;
    device_->setChannel(source, channel);
}

void SoundMixer::setChannelVolume(SoundChannel channel, float volume) {
    volumes_[channel] = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [source, v] : voices_)
        if (v.active && v.channel == channel) device_->setVolume(source, v.volume * volumes_[channel]);
}

float SoundMixer::channelVolume(SoundChannel channel) const {
    auto it = volumes_.find(channel);
    return it == volumes_.end() ? 1.0f : it->second;
}

} // namespace platform
