// What the platform itself draws over the game: the simulated adverts (a banner strip, a full-screen
// TEST interstitial, a TEST video), the parental gate that stands before every outside link and
// every tap on an advert's content, and the sound button. Run by the frame driver for every backend.
// An overlay never appears while the pointer is held, and a press it takes never reaches the game.
#pragma once

#include "platform/core/Input.h"
#include "platform/core/ScreenRect.h"
#include "platform/render/DrawList.h"
#include "platform/ui/SoundButton.h"

#include <string>
#include <vector>

namespace platform {
class Engine;
class SimulatedAdverts;
struct OverlayTarget;
} // namespace platform

namespace platform::render {

class PlatformOverlays {
  public:
    static constexpr double kCloseButtonSeconds = 3; // until an interstitial's close button shows
    // Overlay buttons' side as a share of the screen's short side: 187 pixels on a 2532 x 1170
    // phone (10 mm), never under 48 pixels.
    static constexpr float kButtonShare = 0.16f;
    // Where a tap on the simulated adverts' content leads (through the gate).
    static constexpr const char* kTestAdvertLink = "https://example.com/test-advert";

    // interactive: a person is at the screen. Then full-screen adverts wait for the player to close
    // them and take every press meanwhile. Otherwise (script and built-in player runs) they close
    // themselves as in headless runs and only their close button takes presses. The banner, the
    // gate and the sound button behave the same either way. The engine must outlive this.
    PlatformOverlays(Engine& engine, bool interactive);
    PlatformOverlays(const PlatformOverlays&) = delete;
    PlatformOverlays& operator=(const PlatformOverlays&) = delete;

    // Takes the player's input of this frame (screen pixels, with edges) on a screen of that size and
    // returns the input the game gets. Call once a frame before Engine::tick.
    Input update(const Input& player, int screenWidth, int screenHeight);
    // Brings the layout and the engine's OverlayTargets up to date after the frame (a link asked for
    // in it opened the gate, say).
    void afterFrame();
    // Adds the overlays on top of the list: sound button, banner, full-screen advert, gate.
    void draw(DrawList& list) const;

    // True while an overlay takes every press (the gate, or a full-screen advert a person closes).
    bool blocking() const;
    bool gateOpen() const;
    SoundButton& soundButton() { return sound_; }

    // --- layout, in screen pixels of the last update ---
    // The banner's strip while a banner is on screen; empty otherwise.
    ScreenRect bannerRect() const;
    // The screen less the banner's strip (and its margin): where the game is laid out.
    ScreenRect playArea() const;
    ScreenRect closeButton() const; // of the advert or the gate, top right
    ScreenRect digitButton(int digit) const;
    // Every overlay by name ("SoundButton", "AdvertClose", "GateDigit0".., "GateClose", ...).
    std::vector<OverlayTarget> targets() const;

  private:
    enum class Full { Nothing, Interstitial, Video };
    // What a press can land on; Digit0 + n for the digits.
    enum Target { None = -1, Digit0 = 0, GateClose = 10, AdvertClose, Advert, Banner };

    SimulatedAdverts* adverts() const;
    void layout(int screenWidth, int screenHeight);
    Target targetAt(float x, float y) const;
    void activate(Target target);
    void back();
    bool closeVisible() const;
    ScreenRect advertCard() const;
    void publish();

    Engine& engine_;
    bool interactive_;
    int width_ = 1280, height_ = 720;
    Full full_ = Full::Nothing; // the full-screen advert on screen
    double fullTime_ = 0;       // seconds it has been on screen
    bool banner_ = false, bannerTop_ = false;
    float bannerMargin_ = 0;
    Target pressed_ = None; // what the press now held began on
    bool captured_ = false; // the pointer went down on an overlay and is not yet up
    Input game_;            // the game's input of the last frame
    SoundButton sound_;
};

} // namespace platform::render
