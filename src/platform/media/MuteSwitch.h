// The player's one sound switch, as an audio device offers it: the sound button reaches the
// device through this, never through an audio library. A device without it simply has no switch.
#pragma once

namespace platform {

class MuteSwitch {
  public:
    virtual ~MuteSwitch() = default;
    // Silences (or brings back) music and effects together; sources keep playing meanwhile, so
    // unmuting lands where the game is.
    virtual void setMuted(bool muted) = 0;
    virtual bool muted() const = 0;
};

} // namespace platform
