// Sound: the clip table (name -> length and file), the small AudioDevice interface a backend
// implements, the Audio facility that holds both, and the SoundSource component. A source's playing
// state is kept here from the clip's length and game time, so it is right with no device at all.
#pragma once

#include "platform/core/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ReferenceResolver;
class SoundMixer;

// What the player turns on or off on its own: effects, and music with its jingles.
enum class SoundGroup { Effects, Music };

struct SoundClip {
    double seconds = 1;    // length of one play
    bool loopable = false; // made to repeat seamlessly (music, stirring); any clip may be looped
    std::string file;      // where its samples are, for a device; empty: a length only (tests)
};

// Clip lengths by name, read from the sound files' headers (no samples) or set directly.
class SoundClips {
  public:
    // Adds or replaces a clip; throws ContentError for a length that is not above 0.
    void set(const std::string& name, double seconds, bool loopable, std::string file = {});
    // Adds every "<name>.wav" of the folder from its header. Throws ContentError naming the folder
    // when it cannot be read, or the file when one is not a sound the platform plays; the table
    // is left as it was then.
    void loadFolder(const std::string& folder);
    // nullptr when there is no clip of that name.
    const SoundClip* find(std::string_view name) const;
    const std::map<std::string, SoundClip, std::less<>>& all() const { return clips_; }

  private:
    std::map<std::string, SoundClip, std::less<>> clips_;
};

// The mixer's groups: music sits under the effects, and jingles duck the music while they play.
enum class SoundChannel { Effects, Music, Jingle };
// The player's switch that a channel follows.
constexpr SoundGroup soundGroupOf(SoundChannel channel) {
    return channel == SoundChannel::Effects ? SoundGroup::Effects : SoundGroup::Music;
}

// What a backend does with sound. Sources are numbered by the platform; the device keeps no state
// the platform relies on.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Makes the table's clips ready to play (their files); called when the device is installed and
    // whenever clips are added. A clip that cannot be loaded plays nothing.
    virtual void load(const SoundClips&) {}
    // Starts the clip on the source at offset seconds into it (0: from the start; a paused source
    // resumes this way), replacing what the source played.
    virtual void play(int source, const std::string& clip, double offset, bool loop, float volume) = 0;
    virtual void pause(int source) = 0;
    virtual void stop(int source) = 0;
    // The source's volume as the game set it; the device's channel gains come on top.
    virtual void setVolume(int source, float volume) = 0;
    // The mixer group of the source's next plays (Effects until told otherwise).
    virtual void setChannel(int, SoundChannel) {}
    // Called once a frame with the game time that passed (for the mixer's gain ramps).
    virtual void advance(double) {}
};

// Plays nothing: headless runs and tests.
class NullAudioDevice final : public AudioDevice {
  public:
    void play(int, const std::string&, double, bool, float) override {}
    void pause(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
};

// The engine's sound facility.
class Audio : public System {
  public:
    Audio();
    ~Audio() override;
    void advance(double dt) override;

    SoundClips& clips() { return clips_; }
    // Reads the folder's clip lengths (SoundClips::loadFolder) and hands them to the device.
    void loadClips(const std::string& folder);
    // Replaces the device (nullptr: the null device) and loads the clip table into it.
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    // What sources play through: the device, with each group's volume applied.
    AudioDevice& output();
    // Clamped to 0..1 (1 at the start); playing sources of the group follow at once.
    void setGroupVolume(SoundGroup group, float volume);
    float groupVolume(SoundGroup group) const;
    int newSourceId() { return ++lastSource_; }

  private:
    SoundClips clips_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SoundMixer> mixer_;
    int lastSource_ = 0;
};

class SoundSource : public Component {
  public:
    std::string clip; // name in the clip table
    // When given, each play from the start takes one of these, drawn from the run's seed.
    std::vector<std::string> variants;
    bool loop = false;        // read when play starts
    bool playOnAwake = false; // plays when the component activates
    SoundChannel channel = SoundChannel::Effects;

    SoundSource() = default;
    // A copy has the settings, not the playback.
    SoundSource(const SoundSource& o);

    // Plays from the start, or resumes a paused source where it stopped. An unknown clip logs an
    // error and leaves the source as it was.
    void play();
    // Keeps the place of a playing source; does nothing otherwise.
    void pause();
    void stop();
    // True from play until the clip's length has passed in game time (always, when looping), and
    // not while paused or stopped.
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }

    float volume() const { return volume_; }
    // Clamped to 0..1; a playing source changes at once.
    void setVolume(float volume);

    void onActivate() override;
    void onDetach() override;

    // Scene-file field "volume" (0 to 1).
    static void readVolume(SoundSource& s, const nlohmann::json& j, const ReferenceResolver&);
    // Scene-file field "channel": "effects", "music" or "jingle".
    static void readChannel(SoundSource& s, const nlohmann::json& j, const ReferenceResolver&);
    // The clip the last play from the start chose (empty before the first).
    const std::string& playedClip() const { return clip_; }

  private:
    enum class State { Stopped, Playing, Paused };
    double position() const; // seconds into the clip

    float volume_ = 1;
    State state_ = State::Stopped;
    std::string clip_; // clip and loop as they were when play started
    bool looping_ = false;
    double startedAt_ = 0; // game time at which the clip's start would have played
    double pausedAt_ = 0;  // place kept by pause
    double length_ = 0;
    int id_ = 0;
};

} // namespace platform
