// A sound output opened a while after start. Until then it keeps what each source was asked to
// play (clip, how far in, loop, volume, channel, paused) and moves it on with game time; once the
// real output is open it hands it the sources as they stand, so the player hears where the game
// is. Clips reach the opened output a few at a time, and a clip asked for before its turn at once.
// Made for the browser, whose first picture would otherwise wait for its audio context and every
// clip's samples. Knows no audio library.
#pragma once

#include "backend/audio/SoundDevice.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace backend {

class LateSoundDevice final : public SoundDevice {
  public:
    // Makes the real output (never nullptr: openAudio() falls back to a silent one).
    using Opener = std::function<std::unique_ptr<SoundDevice>()>;
    explicit LateSoundDevice(Opener open);

    // One piece of the opening: the first call opens the output and hands it the sources; each
    // later call loads clips until `seconds` of wall time have passed (one at least). Returns
    // whether clips are still to load.
    bool step(double seconds);
    bool opened() const { return device_ != nullptr; }
    // The real output, once open (tests).
    SoundDevice* output() const { return device_.get(); }

    void load(const platform::SoundClips& clips) override;
    void play(int source, const std::string& clip, double offset, bool loop, float volume) override;
    void pause(int source) override;
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    void setChannel(int source, platform::SoundChannel channel) override;
    void advance(double dt) override;
    void setMuted(bool muted) override;
    bool muted() const override { return muted_; }

  private:
    struct Voice {
        std::string clip;
        double at = 0; // seconds into the clip now
        bool loop = false, paused = false;
        float volume = 1;
    };

    void open();
    void loadNow(const std::string& clip);

    Opener open_;
    std::unique_ptr<SoundDevice> device_;
    platform::SoundClips table_;
    std::map<std::string, std::string> loaded_; // clip -> its file, as the output has it
    std::vector<std::string> waiting_;          // clips still to hand to the output, first last
    std::map<int, Voice> voices_;               // before the opening
    std::map<int, platform::SoundChannel> channels_;
    bool muted_ = false;
};

} // namespace backend
