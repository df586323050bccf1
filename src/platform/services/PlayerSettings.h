// The player's own settings (the grown-ups' switches: sound effects, music), their text form, and
// where they are kept between runs: a store a backend supplies (a file under the user's config
// folder on the desktop, local storage in a browser). Unlike the publisher's settings.json, a
// missing or bad player file is never an error: the defaults hold.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct PlayerSettings {
    bool effects = true; // sound effects
    bool music = true;
    bool operator==(const PlayerSettings&) const = default;
};

// Reads a settings text; nothing when it is not a JSON object whose "effects" and "music", where
// present, are true or false. `problem` then says why in a few words. Other keys are ignored.
std::optional<PlayerSettings> parsePlayerSettings(const std::string& text, std::string& problem);
// The text parsePlayerSettings reads back.
std::string playerSettingsText(const PlayerSettings& settings);

// Where the player's settings live between runs.
class PlayerSettingsStore {
  public:
    virtual ~PlayerSettingsStore() = default;
    // The stored text; nothing when none is stored yet.
    virtual std::optional<std::string> read() = 0;
    // Replaces the stored text whole; false (with `problem` set) when it could not be stored.
    virtual bool write(const std::string& text, std::string& problem) = 0;
    // Names the place in log lines ("/home/a/.config/cupcake/settings.json", "local storage").
    virtual std::string describe() const = 0;
};

// A file; written to a temporary file beside it and renamed over it, so a crash or a full disk
// never leaves half a file. Missing folders are made on the first write.
class PlayerSettingsFile final : public PlayerSettingsStore {
  public:
    explicit PlayerSettingsFile(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> read() override;
    bool write(const std::string& text, std::string& problem) override;
    std::string describe() const override { return path_; }

  private:
    std::string path_;
};

// The desktop's place for the file: $XDG_CONFIG_HOME/cupcake/settings.json, or
// ~/.config/cupcake/settings.json when that is unset or empty; empty when HOME is unset too.
std::string defaultPlayerSettingsPath();

} // namespace platform
