// What the platform itself draws over the game: the simulated adverts (a banner strip, a full-screen
// TEST interstitial, a TEST video) and the parental gate that stands before every outside link.
// Shared by every backend with a screen. An overlay never appears while the pointer is held, and
// while one is open the pointer and back key are its own, not the game's.
#pragma once

#include "platform/core/Input.h"
#include "platform/render/DrawList.h"

#include <functional>
#include <string>

namespace platform {
class Engine;
class SimulatedAdverts;
} // namespace platform

namespace platform::render {

class PlatformOverlays {
  public:
    static constexpr double kCloseButtonSeconds = 3; // until an interstitial's close button shows
    static constexpr double kGateHoldSeconds = 3;    // the grown-up's hold that opens a link

    // interactive: a person is at the screen. Then adverts wait for the player to close them, taps
    // on an open overlay go to it, and links pass the parental gate before launch() gets them.
    // Otherwise (script and autoplay runs) adverts close themselves as in headless runs, input goes
    // to the game unchanged and links only go to launch(). Installs the link opener of the
    // engine's App; the engine must outlive this.
    PlatformOverlays(Engine& engine, bool interactive, std::function<void(const std::string&)> launch);
    ~PlatformOverlays();
    PlatformOverlays(const PlatformOverlays&) = delete;
    PlatformOverlays& operator=(const PlatformOverlays&) = delete;

    // Takes the player's input of this frame (screen pixels, with edges) on a screen of that size and
    // returns the input the game gets. Call once a frame before Engine::tick.
    Input update(const Input& player, int screenWidth, int screenHeight);
    // Adds the open overlays on top of the list.
    void draw(DrawList& list) const;

    // True while an overlay takes the pointer (a full-screen advert or the gate is up).
    bool blocking() const;
    bool gateOpen() const { return gateShown_; }
    // The link waiting behind the gate; empty when none.
    const std::string& pendingLink() const { return pendingLink_; }
    // Seconds the gate's button has been held so far.
    double gateHeld() const { return gateHeld_; }

    // --- layout, in screen pixels of the last update (for tests and scripts) ---
    struct Circle {
        float x = 0, y = 0, radius = 0;
        bool contains(float px, float py) const;
    };
    Circle closeButton() const; // of the advert or the gate, top right
    Circle gateButton() const;  // the button to hold
    // Banner strip: bottom y and height; height 0 when no banner shows.
    float bannerY() const;
    float bannerHeight() const;

  private:
    enum class Full { Nothing, Interstitial, Video };
    SimulatedAdverts* adverts() const;
    void openGate(const std::string& url, std::function<void()> onPassed = {});
    void press(float x, float y);
    void release(float x, float y);
    void back();
    bool closeVisible() const;

    Engine& engine_;
    bool interactive_;
    std::function<void(const std::string&)> launch_;
    int width_ = 1280, height_ = 720;
    Full full_ = Full::Nothing; // the full-screen advert on screen
    double fullTime_ = 0;       // seconds it has been on screen
    bool banner_ = false, bannerTop_ = false;
    float bannerMargin_ = 0;
    std::string pendingLink_;
    std::function<void()> pendingPass_; // what passing the gate does (launch the link, or else)
    bool gateShown_ = false;
    double gateHeld_ = 0;
    bool gateHolding_ = false; // the press began on the gate's button
    bool closePressed_ = false;
    bool captured_ = false; // the pointer went down on an overlay and is not yet up
    Input game_;            // the game's input of the last frame
};

} // namespace platform::render
