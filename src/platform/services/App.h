// Application services: quitting, outgoing links, the application's settings and the pointer
// cursor. Links are only recorded here; a window backend installs the opener that shows the
// parental gate and hands the address to the system.
#pragma once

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
    // accepted link is recorded in order.
    bool openLink(const std::string& url);
    const std::vector<std::string>& openedLinks() const { return opened_; }
    void setLinkOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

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
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> opener_;
};

// True for an absolute http:// or https:// address with a host and no control characters.
bool isWebLink(const std::string& url);

} // namespace platform
