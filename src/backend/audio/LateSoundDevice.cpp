// The sources' plays kept until the output opens, then handed over as they stand; the clips
// loaded into it a time budget at a time.
#include "backend/audio/LateSoundDevice.h"

#include <algorithm>
#include <chrono>

namespace backend {

LateSoundDevice::LateSoundDevice(Opener open) : open_(std::move(open)) {}

bool LateSoundDevice::step(double seconds) {
    if (!device_) {
        // This step only opens the output and hands over the sources; queued clips wait for later
        // calls, whatever the budget.
        open();
        return !waiting_.empty();
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (!waiting_.empty()) {
        loadNow(waiting_.back());
        if (std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
    }
    return !waiting_.empty();
}

void LateSoundDevice::open() {
    device_ = open_();
    // Mute and channels go first, so the plays below start at the right gain.
    device_->setMuted(muted_);
    for (auto& [source, channel] : channels_)
        device_->setChannel(source, channel);
    for (auto& [source, voice] : voices_) {
        // The output plays nothing for a clip it has not loaded, so each load must come before its
        // play.
        loadNow(voice.clip);
        device_->play(source, voice.clip, voice.at, voice.loop, voice.volume);
        // Pausing comes after play because the OpenAL output pauses only a source that is playing.
        if (voice.paused) device_->pause(source);
    }
    voices_.clear();
    channels_.clear();
}

void LateSoundDevice::loadNow(const std::string& clip) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), clip), waiting_.end());
    const platform::SoundClip* entry = table_.find(clip);
    if (!entry || entry->file.empty()) return;
    auto known = loaded_.find(clip);
    // A clip is handed over again only when its file has changed.
    if (known != loaded_.end() && known->second == entry->file) return;
    // A table of one clip keeps this call's cost to one file; the OpenAL output leaves its other
    // clips in place.
    platform::SoundClips one;
    one.set(clip, entry->seconds, entry->loopable, entry->file);
    device_->load(one);
    loaded_[clip] = entry->file;
}

void LateSoundDevice::load(const platform::SoundClips& clips) {
    table_ = clips;
    waiting_.clear();
    // Loaded from the back: the table's first clips first.
    for (auto it = clips.all().rbegin(); it != clips.all().rend(); ++it) {
        auto known = loaded_.find(it->first);
        if (!it->second.file.empty() && (known == loaded_.end() || known->second != it->second.file))
            waiting_.push_back(it->first);
    }
}

void LateSoundDevice::play(int source, const std::string& clip, double offset, bool loop, float volume) {
    if (device_) {
        loadNow(clip);
        device_->play(source, clip, offset, loop, volume);
        return;
    }
    // Replaces the whole entry, so a new play also clears an earlier pause. A negative offset
    // starts at 0.
    voices_[source] = {clip, std::max(offset, 0.0), loop, false, volume};
}

void LateSoundDevice::pause(int source) {
    if (device_) return device_->pause(source);
    if (auto it = voices_.find(source); it != voices_.end()) it->second.paused = true;
}

void LateSoundDevice::stop(int source) {
    if (device_) return device_->stop(source);
    // The source's channel stays, so a later play still gets it.
    voices_.erase(source);
}

void LateSoundDevice::setVolume(int source, float volume) {
    if (device_) return device_->setVolume(source, volume);
    if (auto it = voices_.find(source); it != voices_.end()) it->second.volume = volume;
}

void LateSoundDevice::setChannel(int source, platform::SoundChannel channel) {
    if (device_) return device_->setChannel(source, channel);
    // Kept apart from voices_, since a channel may be set before anything plays.
    channels_[source] = channel;
}

void LateSoundDevice::advance(double dt) {
    if (device_) return device_->advance(dt);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.at += dt;
        // A loop's place keeps growing past the clip's length, and the OpenAL output wraps it: 7 s
        // into a 3 s loop starts at 1 s. A clip missing from the table has no known length, so its
        // voice stays.
        const platform::SoundClip* clip = table_.find(v.clip);
        // A one-shot that has run out would play nothing once the output opens.
        if (!v.loop && clip && v.at >= clip->seconds)
            it = voices_.erase(it);
        else
            ++it;
    }
}

void LateSoundDevice::setMuted(bool muted) {
    // Remembered even before the opening, for open() to apply.
    muted_ = muted;
    if (device_) device_->setMuted(muted);
}

} // namespace backend
