// The soak's player: a seeded input source that taps, drags, holds, mashes and presses back at
// random, half the time on something pressable (a collider or an overlay button) and half the
// time anywhere, and when it has been in one scene for a while fires a button that leads on. The
// same seed gives the same run, so a failure is reproduced by its seed.
#pragma once

#include "platform/core/Engine.h"
#include "platform/driver/InputSource.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace soak {

class RandomPlayer : public platform::InputSource {
  public:
    struct Settings {
        uint64_t seed = 1;
        double sceneMoveSeconds = 40; // at most this long in one scene before a scene move
    };

    explicit RandomPlayer(Settings settings);

    // Never ends by itself: the soak bounds the run by game time.
    bool nextFrame(platform::Engine& engine, platform::Input& input) override;

    // The latest actions, oldest first ("frame 812 scene 1: drag (640,200) -> (700,410) 1.20 s").
    const std::vector<std::string>& recentActions() const { return recent_; }
    // Scene moves taken (buttons fired).
    long movesTaken() const { return moves_; }

  private:
    enum class Kind { Idle, Tap, Drag, Hold, Mash, Back, HoldBack };
    void chooseAction(platform::Engine& engine);
    bool sceneMove(platform::Engine& engine);
    platform::Vec3 target(platform::Engine& engine);
    double uniform() { return double(rng_() >> 11) * 0x1.0p-53; }
    double between(double a, double b) { return a + (b - a) * uniform(); }
    static long frames(double seconds);
    void remember(platform::Engine& engine, std::string what);

    Settings settings_;
    std::mt19937_64 rng_;
    Kind kind_ = Kind::Idle;
    long frame_ = 0, length_ = 0; // frame within the current action, and its number of frames
    int taps_ = 0;                // Mash: presses left
    platform::Vec3 from_{}, to_{};
    bool held_ = false, back_ = false;
    platform::Input last_;
    int scene_ = -1;
    double sceneSince_ = 0, moveAfter_ = 0;
    long moves_ = 0;
    std::vector<std::string> recent_;
};

} // namespace soak
