// OpenAL output: opening the device quietly, loading the clip table's sound files into buffers,
// lending sources to the platform's sound sources, the channel gains and the music's ducking, and
// openAudio()'s silent fallback. A build without OpenAL's headers gets only the fallback, so the
// game still builds and runs, silently.
#include "backend/audio/OpenAlDevice.h"

#if !__has_include(<AL/al.h>)

namespace backend {

std::unique_ptr<SoundDevice> openAudio(platform::Log& log, const std::string&) {
    log.write("sound off: built without OpenAL; the game plays silently");
    return std::make_unique<SilentSoundDevice>();
}

} // namespace backend

#else

#include "backend/audio/Mix.h"
#include "platform/media/WavFile.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#if __has_include(<unistd.h>) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define CUPCAKE_QUIET_STDERR 1
#endif

namespace backend {

namespace {

// While it lives, the C libraries under OpenAL cannot write to standard error: a machine with no
// sound card would otherwise print a screenful about it, and openAudio() says it in one line.
class QuietStandardError {
  public:
    QuietStandardError() {
#ifdef CUPCAKE_QUIET_STDERR
        std::fflush(stderr);
        saved_ = dup(2);
        int sink = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && sink >= 0) dup2(sink, 2);
        if (sink >= 0) close(sink);
#endif
    }
    ~QuietStandardError() {
#ifdef CUPCAKE_QUIET_STDERR
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

#ifdef CUPCAKE_QUIET_STDERR
  private:
    int saved_ = -1;
#endif
};

std::string hex(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(code));
    return text;
}

} // namespace

struct OpenAlDevice::Output {
    struct Clip {
        ALuint buffer = 0;
        double seconds = 0;
        std::string file;
    };
    // What the platform asked of a source, kept for the mixer's gains.
    struct Mixing {
        platform::SoundChannel channel = platform::SoundChannel::Effects;
        float volume = 1;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<std::string, Clip> clips;
    std::map<int, ALuint> lent; // platform source -> OpenAL source
    std::vector<ALuint> spare;
    std::map<int, Mixing> mixing; // by platform source
    Ducking ducking;
    int made = 0;

    float gainOf(int source) const {
        auto it = mixing.find(source);
        Mixing m = it == mixing.end() ? Mixing{} : it->second;
        float g = m.volume * channelGain(m.channel);
        return m.channel == platform::SoundChannel::Music ? g * ducking.gain() : g;
    }

    ~Output() {
        if (context) {
            current();
            for (auto& [source, voice] : lent)
                alDeleteSources(1, &voice);
            for (ALuint voice : spare)
                alDeleteSources(1, &voice);
            for (auto& [name, clip] : clips)
                alDeleteBuffers(1, &clip.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Several outputs may exist (tests); calls go to this one's context.
    void current() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint find(int source) const {
        auto it = lent.find(source);
        return it == lent.end() ? 0 : it->second;
    }

    ALint stateOf(ALuint voice) const {
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state;
    }

    // The source already lent to this platform source, or a spare one, or a new one; 0 when
    // OpenAL has no more. Sources whose clip ran out are taken back first.
    ALuint lend(int source) {
        if (ALuint voice = find(source)) return voice;
        for (auto it = lent.begin(); it != lent.end();) {
            if (stateOf(it->second) == AL_STOPPED) {
                spare.push_back(it->second);
                it = lent.erase(it);
            } else {
                ++it;
            }
        }
        ALuint voice = 0;
        if (!spare.empty()) {
            voice = spare.back();
            spare.pop_back();
        } else {
            alGetError();
            alGenSources(1, &voice);
            if (alGetError() != AL_NO_ERROR) return 0;
            ++made;
            alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(voice, AL_POSITION, 0, 0, 0);
        }
        lent[source] = voice;
        return voice;
    }

    void giveBack(int source) {
        auto it = lent.find(source);
        if (it == lent.end()) return;
        alSourceStop(it->second);
        alSourcei(it->second, AL_BUFFER, 0);
        spare.push_back(it->second);
        lent.erase(it);
    }
};

OpenAlDevice::OpenAlDevice(const std::string& deviceName) : out_(std::make_unique<Output>()) {
    {
        QuietStandardError quiet;
        out_->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    }
    if (!out_->device)
        throw AudioError(deviceName.empty() ? "no audio output could be opened"
                                            : "no audio output \"" + deviceName + "\"");
    out_->context = alcCreateContext(out_->device, nullptr);
    if (!out_->context)
        throw AudioError("the audio output has no context (error " + hex(alcGetError(out_->device)) + ")");
    alcMakeContextCurrent(out_->context);
    alGetError();
}

void OpenAlDevice::load(const platform::SoundClips& clips) {
    out_->current();
    failed_.clear();
    for (const auto& [name, entry] : clips.all()) {
        if (entry.file.empty()) continue;
        auto known = out_->clips.find(name);
        if (known != out_->clips.end() && known->second.file == entry.file) continue;
        try {
            platform::WavSound sound = platform::readWav(entry.file);
            Output::Clip clip{0, sound.info.seconds(), entry.file};
            alGetError();
            alGenBuffers(1, &clip.buffer);
            alBufferData(clip.buffer, AL_FORMAT_MONO16, sound.samples.data(),
                         ALsizei(sound.samples.size() * sizeof(int16_t)), ALsizei(sound.info.rate));
            if (ALenum error = alGetError(); error != AL_NO_ERROR) {
                if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
                throw AudioError("sound \"" + name + "\" could not be loaded (error " + hex(error) + ")");
            }
            if (known != out_->clips.end()) {
                // A buffer still on a source cannot be deleted: those sources stop first.
                std::vector<int> using_;
                for (auto& [source, voice] : out_->lent) {
                    ALint buffer = 0;
                    alGetSourcei(voice, AL_BUFFER, &buffer);
                    if (ALuint(buffer) == known->second.buffer) using_.push_back(source);
                }
                for (int source : using_)
                    out_->giveBack(source);
                alDeleteBuffers(1, &known->second.buffer);
            }
            out_->clips[name] = clip;
        } catch (const std::exception& e) {
            failed_.push_back(e.what());
        }
    }
}

OpenAlDevice::~OpenAlDevice() = default;

void OpenAlDevice::play(int source, const std::string& clipName, double offset, bool loop, float volume) {
    out_->current();
    auto clip = out_->clips.find(clipName);
    double at = std::max(0.0, offset);
    if (clip != out_->clips.end() && loop) at = std::fmod(at, clip->second.seconds);
    if (clip == out_->clips.end() || at >= clip->second.seconds) {
        out_->giveBack(source);
        return;
    }
    ALuint voice = out_->lend(source);
    if (!voice) return;
    alSourceRewind(voice); // a source takes a new buffer only when not playing
    alSourcei(voice, AL_BUFFER, ALint(clip->second.buffer));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    out_->mixing[source].volume = volume;
    alSourcef(voice, AL_GAIN, out_->gainOf(source));
    alSourcef(voice, AL_SEC_OFFSET, float(at));
    alSourcePlay(voice);
}

void OpenAlDevice::pause(int source) {
    out_->current();
    if (ALuint voice = out_->find(source); voice && out_->stateOf(voice) == AL_PLAYING) alSourcePause(voice);
}

void OpenAlDevice::stop(int source) {
    out_->current();
    out_->giveBack(source);
}

void OpenAlDevice::setVolume(int source, float volume) {
    out_->current();
    out_->mixing[source].volume = volume;
    if (ALuint voice = out_->find(source)) alSourcef(voice, AL_GAIN, out_->gainOf(source));
}

void OpenAlDevice::setChannel(int source, platform::SoundChannel channel) {
    out_->current();
    out_->mixing[source].channel = channel;
    if (ALuint voice = out_->find(source)) alSourcef(voice, AL_GAIN, out_->gainOf(source));
}

void OpenAlDevice::advance(double dt) {
    out_->current();
    bool jingle = false;
    for (auto& [source, voice] : out_->lent)
        if (channelOf(source) == platform::SoundChannel::Jingle && out_->stateOf(voice) == AL_PLAYING)
            jingle = true;
    float before = out_->ducking.gain();
    if (out_->ducking.advance(dt, jingle) == before) return;
    for (auto& [source, voice] : out_->lent)
        if (channelOf(source) == platform::SoundChannel::Music)
            alSourcef(voice, AL_GAIN, out_->gainOf(source));
}

platform::SoundChannel OpenAlDevice::channelOf(int source) const {
    auto it = out_->mixing.find(source);
    return it == out_->mixing.end() ? platform::SoundChannel::Effects : it->second.channel;
}

float OpenAlDevice::duckGain() const {
    return out_->ducking.gain();
}

bool OpenAlDevice::hasClip(const std::string& name) const {
    return out_->clips.count(name) > 0;
}

void OpenAlDevice::setMuted(bool muted) {
    out_->current();
    muted_ = muted;
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

OpenAlDevice::State OpenAlDevice::state(int source) const {
    out_->current();
    ALuint voice = out_->find(source);
    if (!voice) return State::Idle;
    ALint state = out_->stateOf(voice);
    return state == AL_PLAYING ? State::Playing : state == AL_PAUSED ? State::Paused : State::Idle;
}

double OpenAlDevice::offset(int source) const {
    out_->current();
    ALfloat seconds = 0;
    if (ALuint voice = out_->find(source); voice && state(source) != State::Idle)
        alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

float OpenAlDevice::gain(int source) const {
    out_->current();
    ALfloat value = 0;
    if (ALuint voice = out_->find(source); voice && state(source) != State::Idle)
        alGetSourcef(voice, AL_GAIN, &value);
    return value;
}

float OpenAlDevice::masterGain() const {
    out_->current();
    ALfloat value = 1;
    alGetListenerf(AL_GAIN, &value);
    return value;
}

int OpenAlDevice::voicesMade() const {
    return out_->made;
}

std::string OpenAlDevice::outputName() const {
    const ALCchar* name = alcGetString(out_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

std::unique_ptr<SoundDevice> openAudio(platform::Log& log, const std::string& deviceName) {
    try {
        return std::make_unique<OpenAlDevice>(deviceName);
    } catch (const std::exception& e) {
        log.write(std::string("sound off: ") + e.what() + "; the game plays silently");
    }
    return std::make_unique<SilentSoundDevice>();
}

} // namespace backend

#endif
