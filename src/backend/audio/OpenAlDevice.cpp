// OpenAL output: opening the device quietly, loading the clip table's sound files into buffers (the
// long ones streamed from their files), lending sources to the platform's sound sources, the channel
// gains and the music's ducking, and openAudio()'s silent fallback. A build without OpenAL's headers gets
// only the fallback, so the game still builds and runs, silently.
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
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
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

// Pieces of a streamed clip queued on its source at once, and samples a piece: 1.5 s ahead at
// 44.1 kHz, so a slow frame (a scene loading) does not run it dry.
constexpr int kStreamBuffers = 4;
constexpr size_t kPieceFrames = 16384;
// Clips longer than a queue are played from their file, a few pieces queued at a time, rather than
// held whole: the music (9 MB as 16-bit samples) and the longer effects and jingles (4 MB), which
// play now and then. Not in the browser, whose page stops its frames while hidden and would starve
// the queue.
#ifdef __EMSCRIPTEN__
constexpr int64_t kStreamedFrames = INT64_MAX;
#else
constexpr int64_t kStreamedFrames = int64_t(kStreamBuffers * kPieceFrames);
#endif

std::string hex(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(code));
    return text;
}

} // namespace

struct OpenAlDevice::Output {
    struct Clip {
        ALuint buffer = 0; // 0 for a streamed clip
        double seconds = 0;
        std::string file;
        bool streamed = false;
    };
    // A streamed clip on its source: the file read on ahead of the pieces queued. Pieces never
    // cross the clip's end, so the queue's samples follow each other round a loop.
    struct Stream {
        std::string clip;
        std::unique_ptr<platform::WavStream> file;
        bool loop = false;
        std::vector<ALuint> buffers, free;
        std::deque<int64_t> queued; // first sample of each queued piece, oldest first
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
    std::map<int, Stream> streams; // by platform source
    std::vector<int16_t> piece;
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
            for (auto& [source, stream] : streams)
                alDeleteBuffers(ALsizei(stream.buffers.size()), stream.buffers.data());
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
        pump();
        std::vector<int> ended;
        for (auto& [other, voice] : lent)
            if (stateOf(voice) == AL_STOPPED) ended.push_back(other);
        for (int other : ended)
            giveBack(other);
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
        endStream(source);
        spare.push_back(it->second);
        lent.erase(it);
    }

    // The stream's buffers go; its source must hold none of them any more.
    void endStream(int source) {
        auto it = streams.find(source);
        if (it == streams.end()) return;
        alDeleteBuffers(ALsizei(it->second.buffers.size()), it->second.buffers.data());
        streams.erase(it);
    }

    // Starts a streamed clip on a stopped, empty source from a sample; false when it cannot.
    bool startStream(int source, ALuint voice, const Clip& clip, const std::string& name, double at,
                     bool loop) {
        endStream(source);
        Stream stream;
        stream.clip = name, stream.loop = loop;
        try {
            stream.file = std::make_unique<platform::WavStream>(clip.file);
        } catch (const std::exception&) {
            return false; // read at load; gone since: plays nothing, as an unknown clip
        }
        const platform::WavInfo& info = stream.file->info();
        stream.file->seek(std::min<int64_t>(std::llround(at * info.rate), info.frames - 1));
        stream.buffers.resize(kStreamBuffers);
        alGetError();
        alGenBuffers(kStreamBuffers, stream.buffers.data());
        if (alGetError() != AL_NO_ERROR) return false;
        stream.free = stream.buffers;
        Stream& s = streams[source] = std::move(stream);
        return fill(s, voice);
    }

    // Queues pieces on the stream's free buffers; false when the file fails.
    bool fill(Stream& s, ALuint voice) {
        const platform::WavInfo& info = s.file->info();
        piece.resize(kPieceFrames);
        while (!s.free.empty()) {
            if (s.file->position() >= info.frames) {
                if (!s.loop) break;
                s.file->seek(0);
            }
            int64_t first = s.file->position();
            size_t n = 0;
            try {
                n = s.file->read(piece.data(), std::min<size_t>(kPieceFrames, size_t(info.frames - first)));
            } catch (const std::exception&) {
                return false;
            }
            if (n == 0) break;
            ALuint buffer = s.free.back();
            s.free.pop_back();
            alBufferData(buffer, AL_FORMAT_MONO16, piece.data(), ALsizei(n * sizeof(int16_t)),
                         ALsizei(info.rate));
            alSourceQueueBuffers(voice, 1, &buffer);
            s.queued.push_back(first);
        }
        return true;
    }

    // Takes back the pieces the streams have played and queues the next; a stream that ran dry
    // (a long frame) plays on from where it stopped.
    void pump() {
        for (auto& [source, s] : streams) {
            ALuint voice = find(source);
            if (!voice) continue;
            ALint processed = 0;
            alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0; --processed) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(voice, 1, &buffer);
                s.free.push_back(buffer);
                s.queued.pop_front();
            }
            fill(s, voice);
            if (stateOf(voice) == AL_STOPPED && !s.queued.empty()) alSourcePlay(voice);
        }
    }

    // Seconds into a streamed clip: the first queued piece's start and the source's place in its queue.
    double streamOffset(int source, ALuint voice) const {
        auto it = streams.find(source);
        if (it == streams.end() || it->second.queued.empty()) return 0;
        const platform::WavInfo& info = it->second.file->info();
        ALint sample = 0;
        alGetSourcei(voice, AL_SAMPLE_OFFSET, &sample);
        return double((it->second.queued.front() + sample) % info.frames) / info.rate;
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
#ifdef __EMSCRIPTEN__
    const ALCint* attributes = nullptr;
#else
    // No effect sends: the game uses no effects, and each of its voices would keep their state.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
    out_->context = alcCreateContext(out_->device, attributes);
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
            Output::Clip clip{0, 0, entry.file};
            platform::WavInfo info = platform::readWavInfo(entry.file);
            clip.seconds = info.seconds();
            clip.streamed = info.frames > kStreamedFrames;
            if (!clip.streamed) {
                platform::WavSound sound = platform::readWav(entry.file);
                alGetError();
                alGenBuffers(1, &clip.buffer);
                alBufferData(clip.buffer, AL_FORMAT_MONO16, sound.samples.data(),
                             ALsizei(sound.samples.size() * sizeof(int16_t)), ALsizei(sound.info.rate));
                if (ALenum error = alGetError(); error != AL_NO_ERROR) {
                    if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
                    throw AudioError("sound \"" + name + "\" could not be loaded (error " + hex(error) + ")");
                }
            }
            if (known != out_->clips.end()) {
                // A buffer still on a source cannot be deleted: those sources stop first.
                std::vector<int> using_;
                for (auto& [source, voice] : out_->lent) {
                    ALint buffer = 0;
                    alGetSourcei(voice, AL_BUFFER, &buffer);
                    auto stream = out_->streams.find(source);
                    if ((known->second.buffer && ALuint(buffer) == known->second.buffer) ||
                        (stream != out_->streams.end() && stream->second.clip == name))
                        using_.push_back(source);
                }
                for (int source : using_)
                    out_->giveBack(source);
                if (known->second.buffer) alDeleteBuffers(1, &known->second.buffer);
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
    alSourcei(voice, AL_BUFFER, 0);
    out_->endStream(source);
    out_->mixing[source].volume = volume;
    alSourcef(voice, AL_GAIN, out_->gainOf(source));
    if (clip->second.streamed) {
        alSourcei(voice, AL_LOOPING, AL_FALSE); // the stream's reading loops
        if (!out_->startStream(source, voice, clip->second, clipName, at, loop)) {
            out_->giveBack(source);
            return;
        }
    } else {
        alSourcei(voice, AL_BUFFER, ALint(clip->second.buffer));
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(voice, AL_SEC_OFFSET, float(at));
    }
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
    out_->pump();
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
    out_->pump();
    ALuint voice = out_->find(source);
    if (!voice) return State::Idle;
    ALint state = out_->stateOf(voice);
    return state == AL_PLAYING ? State::Playing : state == AL_PAUSED ? State::Paused : State::Idle;
}

double OpenAlDevice::offset(int source) const {
    out_->current();
    ALfloat seconds = 0;
    ALuint voice = out_->find(source);
    if (!voice || state(source) == State::Idle) return 0;
    if (out_->streams.count(source)) return out_->streamOffset(source, voice);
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
