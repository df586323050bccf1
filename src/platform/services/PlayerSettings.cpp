// The player's settings text and the desktop's settings file.
#include "platform/services/PlayerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

// Turns the player's settings into JSON text and back, and keeps that text in one file. Parsing
// reports trouble through problem and an empty result instead of throwing; a missing key keeps its
// default and an unknown one is ignored. Saving goes through a temporary file, so the settings
// already stored stay in place until the new text has been written out.
std::optional<PlayerSettings> parsePlayerSettings(const std::string& text, std::string& problem) {
    // The false turns off exceptions: malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    PlayerSettings s;
    for (auto [key, out] : {std::pair{"effects", &s.effects}, std::pair{"music", &s.music}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_boolean()) {
            problem = std::string("\"") + key + "\" is not true or false";
            return std::nullopt;
        }
        *out = j[key].get<bool>();
    }
    return s;
}

std::string playerSettingsText(const PlayerSettings& settings) {
    return nlohmann::json{{"effects", settings.effects}, {"music", settings.music}}.dump(2) + "\n";
}

std::optional<std::string> PlayerSettingsFile::read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PlayerSettingsFile::write(const std::string& text, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path_);
    // A bare file name has no parent, and there is then no folder to make.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        problem = "cannot make the folder: " + ec.message();
        return false;
    }
    std::string temporary = path_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered bytes out now, so that a failed write shows in the stream state before
        // the rename.
        out.flush();
        if (!out) {
            problem = "cannot write " + temporary;
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed before it takes the target's place.
    fs::rename(temporary, target, ec);
    if (ec) {
        problem = "cannot replace the file: " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// An empty variable counts as unset. With XDG_CONFIG_HOME unset and HOME=/home/me the result is
// /home/me/.config/cupcake/settings.json; with neither set, it is an empty path.
std::string defaultPlayerSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/cupcake/settings.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/cupcake/settings.json";
    return {};
}

} // namespace platform
