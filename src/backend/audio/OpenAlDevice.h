// Sound on OpenAL: one buffer per synthesised clip, and a pool of OpenAL sources lent to the
// platform's sound sources while they play or are paused (finished ones go back to the pool).
// Mono clips at the listener, so nothing pans. Not the platform's playing state: that is kept by
// SoundSource from clip lengths; this only makes the sound.
#pragma once

#include "backend/audio/SoundDevice.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace backend {

// The audio output could not be opened or loaded; what() says why in one line.
struct AudioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OpenAlDevice final : public SoundDevice {
  public:
    // Opens the named output (empty: the system's default), synthesises every clip and loads it.
    // Throws AudioError when the output, its context or a buffer cannot be made.
    explicit OpenAlDevice(const std::string& deviceName = {});
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // An unknown clip plays nothing. Offsets past the end of a clip that does not loop play nothing.
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override;
    void pause(int source) override;
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    void setMuted(bool muted) override;
    bool muted() const override { return muted_; }

    // --- what the output is doing, for tests ---
    enum class State { Idle, Playing, Paused };
    State state(int source) const;
    double offset(int source) const; // seconds into its clip; 0 when idle
    float gain(int source) const;    // its volume; 0 when idle
    float masterGain() const;        // 0 while muted
    int voicesMade() const;          // OpenAL sources made so far (they are reused)
    std::string outputName() const;

  private:
    struct Output;
    std::unique_ptr<Output> out_;
    bool muted_ = false;
};

} // namespace backend
