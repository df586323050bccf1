// The clip table from sound files' headers, and the sound source's playing state kept from clip
// lengths and game time.
#include "platform/media/Sound.h"

#include "platform/core/Registry.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform {

namespace {
// A clip ends on the frame in which its length has passed, despite rounding of the game clock.
constexpr double kSlack = 1e-6;
} // namespace

void SoundClips::set(const std::string& name, double seconds, bool loopable, std::string file) {
    // The negated test also refuses NaN. Looping sources divide by this length in position(), so
    // it must stay above zero.
    if (!(seconds > 0)) throw ContentError("sound clip \"" + name + "\": length must be above 0");
    clips_[name] = {seconds, loopable, std::move(file)};
}

// Reads every header into a separate list first, so an unreadable folder or a bad file throws
// before the table changes. Clips already in the table stay unless a file of the same name
// replaces them.
void SoundClips::loadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throw ContentError("sounds folder " + folder + ": cannot be read (" + ec.message() + ")");
    std::vector<std::pair<std::string, SoundClip>> found;
    for (const fs::directory_entry& entry : it) {
        // The match is exact, so a file ending in ".WAV" is skipped.
        if (entry.path().extension() != ".wav") continue;
        std::string file = entry.path().string();
        WavInfo info = readWavInfo(file);
        if (info.frames <= 0) throw ContentError("sound file " + file + ": no samples");
        found.push_back({entry.path().stem().string(), {info.seconds(), info.looped, file}});
    }
    for (auto& [name, clip] : found)
        clips_[name] = std::move(clip);
}

const SoundClip* SoundClips::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void Audio::loadClips(const std::string& folder) {
    clips_.loadFolder(folder);
    device_->load(clips_);
}

Audio::Audio()
    : device_(std::make_unique<NullAudioDevice>()), mixer_(std::make_unique<SoundMixer>(device_)) {}
Audio::~Audio() = default;

void Audio::advance(double dt) {
    mixer_->advance(dt);
}

AudioDevice& Audio::output() {
    return *mixer_;
}

void Audio::setGroupVolume(SoundGroup group, float volume) {
    mixer_->setGroupVolume(group, volume);
}

float Audio::groupVolume(SoundGroup group) const {
    return mixer_->groupVolume(group);
}

// A null device becomes a NullAudioDevice, so device_ can be used without a check. The new device
// is given the clips loaded so far.
void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    device_->load(clips_);
}

// ---------------------------------------------------------------- SoundSource

SoundSource::SoundSource(const SoundSource& o)
    : Component(o), clip(o.clip), variants(o.variants), loop(o.loop), playOnAwake(o.playOnAwake),
      channel(o.channel), volume_(o.volume_) {}

// Counts from startedAt_ on the game clock. With a length of 2 and 5 seconds elapsed, a looping
// source is at 1. While paused the clock runs on, so pausedAt_ holds the place instead.
double SoundSource::position() const {
    double elapsed = engine().time() - startedAt_;
    return looping_ ? std::fmod(elapsed, length_) : elapsed;
}

// Asks the game clock and not the device. When a clip that does not loop runs out, state_ stays
// Playing and only this test reports the end.
bool SoundSource::isPlaying() const {
    return state_ == State::Playing && (looping_ || engine().time() - startedAt_ < length_ - kSlack);
}

// Resumes a paused source where it stopped, or else starts a clip from the beginning. Resuming
// keeps the clip and looping chosen at the start and draws no new variant.
void SoundSource::play() {
    Audio& audio = engine().system<Audio>();
    if (state_ == State::Paused) {
        state_ = State::Playing;
        // Moves the start so that position() continues from the pause: paused at 3 and resumed at
        // time 10, the start becomes 7.
        startedAt_ = engine().time() - pausedAt_;
        audio.output().play(id_, clip_, pausedAt_, looping_, volume_);
        return;
    }
    if (!id_) id_ = audio.newSourceId();
    // A random number is drawn only when there are variants, so adding some to a source shifts the
    // later random choices of the run.
    const std::string& chosen =
        variants.empty() ? clip : variants[engine().random().below(uint32_t(variants.size()))];
    const SoundClip* found = audio.clips().find(chosen);
    if (!found) {
        // Returns before any playing state changes, so a clip already playing goes on.
        engine().logError(chosen.empty() ? "sound source of \"" + object().name() + "\" has no clip"
                                         : "no sound clip \"" + chosen + "\"");
        return;
    }
    clip_ = chosen;
    length_ = found->seconds;
    looping_ = loop;
    state_ = State::Playing;
    startedAt_ = engine().time();
    audio.output().setChannel(id_, channel);
    audio.output().play(id_, clip_, 0, looping_, volume_);
}

void SoundSource::pause() {
    // A clip that has run out cannot be paused, so the next play() starts afresh instead of
    // resuming at its end.
    if (!isPlaying()) return;
    pausedAt_ = position();
    state_ = State::Paused;
    engine().system<Audio>().output().pause(id_);
}

void SoundSource::stop() {
    // Leaving Stopped requires a play() that found its clip, so id_ is set past this point.
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    engine().system<Audio>().output().stop(id_);
}

void SoundSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Before the first play() there is no id to address; the stored volume is passed on when
    // playing starts.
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
    // A scene file's value out of range is an error, whereas setVolume clamps it.
    if (v < 0 || v > 1) throw ContentError("volume must be from 0 to 1");
    s.volume_ = v;
}

void SoundSource::readChannel(SoundSource& s, const nlohmann::json& j, const ReferenceResolver&) {
    std::string name;
    readValue(j, name);
    if (name == "effects")
        s.channel = SoundChannel::Effects;
    else if (name == "music")
        s.channel = SoundChannel::Music;
    else if (name == "jingle")
        s.channel = SoundChannel::Jingle;
    else
        throw ContentError("channel must be \"effects\", \"music\" or \"jingle\", not \"" + name + "\"");
}

} // namespace platform
