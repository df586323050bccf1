// The sound output a desktop or web backend hands to the engine: the platform's AudioDevice plus
// the one switch the player has, sound on or off (platform/media/MuteSwitch.h). Also the silent
// output used when no audio device can be opened. Knows no audio library.
#pragma once

#include "platform/core/Log.h"
#include "platform/media/MuteSwitch.h"
#include "platform/media/Sound.h"

#include <memory>
#include <string>

namespace backend {

class SoundDevice : public platform::AudioDevice, public platform::MuteSwitch {};

// Plays nothing, but keeps the switch so the sound button still answers.
class SilentSoundDevice final : public SoundDevice {
  public:
    void play(int, const std::string&, double, bool, float) override {}
    void pause(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    void setMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }

  private:
    bool muted_ = false;
};

// Opens the named audio output (empty: the system's default) with every synthesised clip loaded.
// When none can be opened, writes one line to the log ("sound off: ...", not an error) and returns
// a silent device: never throws, never returns nullptr.
std::unique_ptr<SoundDevice> openAudio(platform::Log& log, const std::string& deviceName = {});

} // namespace backend
