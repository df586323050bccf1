// Application services: quitting, outgoing links behind the parental gate, the application's
// settings and the pointer cursor. A backend installs the opener that hands a link the gate let
// through to the system; the frame driver's overlay shows the gate.
#pragma once

#include "platform/services/ParentalGate.h"
#include "platform/services/PlayerSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AppSettings {
    std::string applicationId = "com.example.cupcake";
    std::string privacyPolicyUrl = "https://example.com/privacy";
    std::string storeUrl = "https://store.example.com";
    // Advert pacing (game seconds): no full-screen advert before this long after the title first
    // activated, none within the gap after the previous one closed. 0 and 0 pace nothing.
    double advertFirstAfterSeconds = 0;
    double advertMinimumGapSeconds = 0;
};

class App {
  public:
    AppSettings settings;

    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Asks for a web link; only http and https are accepted (others are refused with false). Every
    // accepted link is recorded in order, then waits behind the parental gate (dropped while the
    // gate is locked or already open).
    bool openLink(const std::string& url);
    const std::vector<std::string>& openedLinks() const { return opened_; }
    // An advert's link: behind the gate like the game's, but not one the game asked for.
    bool openAdvertLink(const std::string& url);
    // Links the gate let through to the opener, in order.
    const std::vector<std::string>& launchedLinks() const { return launched_; }
    // Hands links the gate let through to the system; none: they are only recorded.
    void setLinkOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

    // The parental gate before anything for grown-ups (the grown-ups' corner): onPassed runs once
    // the grown-up's answer is right, in every backend alike. False (and onPassed dropped) when the
    // gate is locked or already open.
    bool requestGate(std::function<void()> onPassed);
    // A stand-in for the gate that gets every request instead (tests); empty: the gate itself.
    void setGate(std::function<void(std::function<void()>)> gate) { gateHook_ = std::move(gate); }
    ParentalGate& gate() { return gate_; }
    const ParentalGate& gate() const { return gate_; }

    const std::string& applicationId() const { return settings.applicationId; }

    // A hidden cursor is shown again by the backend when the pointer is released.
    void setCursorVisible(bool on) { cursorVisible_ = on; }
    bool cursorVisible() const { return cursorVisible_; }

    // Reads settings from a JSON file; keys missing from it keep their defaults. Throws ContentError
    // naming the file and key on a malformed file.
    void loadSettings(const std::string& path);

    // --- the player's settings ---
    const PlayerSettings& playerSettings() const { return player_; }
    // Takes the store and reads the settings from it. Nothing stored, or a bad text, means the
    // defaults and one debug line through `log` (never an error). nullptr: no store, as in
    // headless runs, which keep the defaults and save nothing.
    void usePlayerSettingsStore(std::unique_ptr<PlayerSettingsStore> store,
                                std::function<void(const std::string&)> log);
    // Changes the settings, tells every listener and saves them to the store; a failed save is one
    // debug line and the change holds for this run.
    void setPlayerSettings(const PlayerSettings& settings);
    // Called with the settings now and on every later change.
    void followPlayerSettings(std::function<void(const PlayerSettings&)> listener);

  private:
    bool quit_ = false;
    bool cursorVisible_ = true;
    void launchBehindGate(const std::string& url);

    std::vector<std::string> opened_, launched_;
    std::function<void(const std::string&)> opener_;
    ParentalGate gate_;
    std::function<void(std::function<void()>)> gateHook_;
    PlayerSettings player_;
    std::unique_ptr<PlayerSettingsStore> store_;
    std::function<void(const std::string&)> storeLog_;
    std::vector<std::function<void(const PlayerSettings&)>> listeners_;
};

// True for an absolute http:// or https:// address with a host and no control characters.
bool isWebLink(const std::string& url);

} // namespace platform
