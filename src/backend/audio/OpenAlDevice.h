// Sound on OpenAL: one buffer per clip of the clip table (read from its sound file; a long one, the
// music, is read from its file as it plays, a few pieces queued ahead), and a pool of
// OpenAL sources lent to the platform's sound sources while they play or are paused (finished ones
// go back to the pool). Mono clips at the listener, so nothing pans. Each source's gain is its
// volume times its channel's gain (Mix.h), the music ducked while a jingle plays. Not the
// platform's playing state: that is kept by SoundSource from clip lengths; this only makes sound.
#pragma once

#include "backend/audio/SoundDevice.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// The audio output could not be opened or loaded; what() says why in one line.
struct AudioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OpenAlDevice final : public SoundDevice {
  public:
    // Opens the named output (empty: the system's default); clips come with load(). Throws
    // AudioError when the output or its context cannot be made.
    explicit OpenAlDevice(const std::string& deviceName = {});
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // Reads the sound files of clips not loaded yet (or whose file changed). A file that cannot be
    // read or loaded is skipped (that clip plays nothing) and listed in failedClips().
    void load(const platform::SoundClips& clips) override;
    // An unknown clip plays nothing. Offsets past the end of a clip that does not loop play nothing.
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override;
    void pause(int source) override;
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    void setChannel(int source, platform::SoundChannel channel) override;
    // Ramps the music's ducking towards whether a jingle is playing now.
    void advance(double dt) override;
    void setMuted(bool muted) override;
    bool muted() const override { return muted_; }

    // --- what the output is doing, for tests ---
    enum class State { Idle, Playing, Paused };
    State state(int source) const;
    double offset(int source) const; // seconds into its clip; 0 when idle
    float gain(int source) const;    // its volume times the mixer's gains; 0 when idle
    float duckGain() const;          // the music's ducking now, 1 when none
    platform::SoundChannel channelOf(int source) const;
    bool hasClip(const std::string& name) const;
    const std::vector<std::string>& failedClips() const { return failed_; } // of the last load
    float masterGain() const;                                               // 0 while muted
    int voicesMade() const; // OpenAL sources made so far (they are reused)
    std::string outputName() const;

  private:
    struct Output;
    std::unique_ptr<Output> out_;
    bool muted_ = false;
    std::vector<std::string> failed_;
};

} // namespace backend
