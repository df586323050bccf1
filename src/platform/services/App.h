// Application services: quitting, outgoing links behind the parental gate, the application's
// settings and the pointer cursor. A backend installs the opener that hands a link the gate let
// through to the system; the frame driver's overlay shows the gate.
#pragma once

#include "platform/services/ParentalGate.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct AppSettings {
    std::string applicationId = "com.example.cupcake";
    std::string privacyPolicyUrl = "https://example.com/privacy";
    std::string storeUrl = "https://store.example.com";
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

    // The parental gate before anything for grown-ups (a settings corner, say): onPassed runs once
    // the grown-up's answer is right. False when the gate is locked or already open.
    bool requestGate(std::function<void()> onPassed) { return gate_.request(std::move(onPassed)); }
    ParentalGate& gate() { return gate_; }
    const ParentalGate& gate() const { return gate_; }

    const std::string& applicationId() const { return settings.applicationId; }

    // A hidden cursor is shown again by the backend when the pointer is released.
    void setCursorVisible(bool on) { cursorVisible_ = on; }
    bool cursorVisible() const { return cursorVisible_; }

    // Reads settings from a JSON file; keys missing from it keep their defaults. Throws ContentError
    // naming the file and key on a malformed file.
    void loadSettings(const std::string& path);

  private:
    bool quit_ = false;
    bool cursorVisible_ = true;
    void launchBehindGate(const std::string& url);

    std::vector<std::string> opened_, launched_;
    std::function<void(const std::string&)> opener_;
    ParentalGate gate_;
};

// True for an absolute http:// or https:// address with a host and no control characters.
bool isWebLink(const std::string& url);

} // namespace platform
