// Clip table defaults, and the sound source's playing state kept from clip lengths and game time.
#include "platform/media/Sound.h"

#include "platform/core/Registry.h"
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A clip ends on the frame in which its length has passed, despite rounding of the game clock.
constexpr double kSlack = 1e-6;
} // namespace

SoundClips::SoundClips() {
    set("tick", 1.0, true);
    set("bell", 1.5, false);
    set("pop", 0.3, false);
    set("click", 0.15, false);
    set("crack", 0.4, false);
    set("munch", 0.5, false);
    set("pour", 1.5, false);
    set("stir", 2.0, true);
    set("whoosh", 0.6, false);
    set("sparkle", 1.2, false);
    set("music", 16.0, true);
}

void SoundClips::set(const std::string& name, double seconds, bool loopable) {
    if (!(seconds > 0)) throw ContentError("sound clip \"" + name + "\": length must be above 0");
    clips_[name] = {seconds, loopable};
}

const SoundClip* SoundClips::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

Audio::Audio()
    : device_(std::make_unique<NullAudioDevice>()), mixer_(std::make_unique<SoundMixer>(device_)) {}
Audio::~Audio() = default;

AudioDevice& Audio::output() {
    return *mixer_;
}

void Audio::setGroupVolume(SoundGroup group, float volume) {
    mixer_->setGroupVolume(group, volume);
}

float Audio::groupVolume(SoundGroup group) const {
    return mixer_->groupVolume(group);
}

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

// ---------------------------------------------------------------- SoundSource

SoundSource::SoundSource(const SoundSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume_(o.volume_) {}

double SoundSource::position() const {
    double elapsed = engine().time() - startedAt_;
    return looping_ ? std::fmod(elapsed, length_) : elapsed;
}

bool SoundSource::isPlaying() const {
    return state_ == State::Playing && (looping_ || engine().time() - startedAt_ < length_ - kSlack);
}

void SoundSource::play() {
    Audio& audio = engine().system<Audio>();
    if (state_ == State::Paused) {
        state_ = State::Playing;
        startedAt_ = engine().time() - pausedAt_;
        audio.output().play(id_, clip_, pausedAt_, looping_, volume_);
        return;
    }
    const SoundClip* found = audio.clips().find(clip);
    if (!found) {
        engine().logError(clip.empty() ? "sound source of \"" + object().name() + "\" has no clip"
                                       : "no sound clip \"" + clip + "\"");
        return;
    }
    if (!id_) id_ = audio.newSourceId();
    clip_ = clip;
    length_ = found->seconds;
    looping_ = loop;
    state_ = State::Playing;
    startedAt_ = engine().time();
    audio.output().play(id_, clip_, 0, looping_, volume_);
}

void SoundSource::pause() {
    if (!isPlaying()) return;
    pausedAt_ = position();
    state_ = State::Paused;
    engine().system<Audio>().output().pause(id_);
}

void SoundSource::stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    engine().system<Audio>().output().stop(id_);
}

void SoundSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (id_) engine().system<Audio>().output().setVolume(id_, volume_);
}

void SoundSource::onActivate() {
    if (playOnAwake) play();
}

void SoundSource::onDetach() {
    stop();
}

void SoundSource::readVolume(SoundSource& s, const nlohmann::json& j, const ReferenceResolver&) {
    float v = 1;
    readValue(j, v);
    if (v < 0 || v > 1) throw ContentError("volume must be from 0 to 1");
    s.volume_ = v;
}

} // namespace platform
