// Application services and the settings file.
#include "platform/services/App.h"

#include "platform/core/Errors.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string_view>

namespace platform {

// Decides which addresses count as web links, sends accepted ones through the parental gate, and
// loads and shares two kinds of settings. A link is checked first, then waits as a closure in the
// gate until the answer is right; only then is it recorded as launched and given to the opener.
// The application's settings come from a strict JSON file that either applies whole or throws,
// while the player's settings fall back to defaults and reach the listeners before they are saved.
bool isWebLink(const std::string& url) {
    // Schemes are case-insensitive: "HTTPS://" is a web link too.
    auto starts = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    size_t hostStart = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (hostStart == 0 || url.size() <= hostStart) return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f || ch == '"' || ch == '\\' || ch == '<' || ch == '>' || ch == '`')
            return false;
    char first = url[hostStart];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool App::openLink(const std::string& url) {
    if (!isWebLink(url)) return false;
    opened_.push_back(url);
    launchBehindGate(url);
    return true;
}

namespace {

// The file's text in a message: control characters escaped, so that it stays one line.
std::string shown(const std::string& s) {
    return "\"" + oneLine(s) + "\"";
}

} // namespace

bool App::openAdvertLink(const std::string& url) {
    if (!isWebLink(url)) return false;
    launchBehindGate(url);
    return true;
}

void App::launchBehindGate(const std::string& url) {
    // The address is captured by copy because the action runs later, from the gate's type call,
    // when the caller's string may be gone.
    gate_.request([this, url] {
        launched_.push_back(url);
        if (opener_) opener_(url);
    });
}

bool App::requestGate(std::function<void()> onPassed) {
    if (!onPassed) return false;
    if (gateHook_) {
        gateHook_(std::move(onPassed));
        return true;
    }
    return gate_.request(std::move(onPassed));
}

void App::usePlayerSettingsStore(std::unique_ptr<PlayerSettingsStore> store,
                                 std::function<void(const std::string&)> log) {
    store_ = std::move(store);
    storeLog_ = std::move(log);
    if (!store_) return;
    // Holds the defaults unless parsing succeeds, so one bad value discards the whole text, not
    // just its key.
    PlayerSettings loaded;
    std::optional<std::string> text = store_->read();
    std::string problem;
    if (!text) {
        if (storeLog_) storeLog_("player settings: none in " + store_->describe() + ", using the defaults");
    } else if (auto parsed = parsePlayerSettings(*text, problem)) {
        loaded = *parsed;
    } else if (storeLog_) {
        storeLog_("player settings: " + store_->describe() + ": " + problem + ", using the defaults");
    }
    player_ = loaded;
    for (auto& listener : listeners_)
        listener(player_);
}

void App::setPlayerSettings(const PlayerSettings& settings) {
    player_ = settings;
    for (auto& listener : listeners_)
        listener(player_);
    std::string problem;
    if (store_ && !store_->write(playerSettingsText(player_), problem) && storeLog_)
        storeLog_("player settings not saved to " + store_->describe() + ": " + problem);
}

void App::followPlayerSettings(std::function<void(const PlayerSettings&)> listener) {
    // Called before it is stored, so an empty listener throws here and never enters the list.
    listener(player_);
    listeners_.push_back(std::move(listener));
}

void App::loadSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path + ": cannot open settings file");
    nlohmann::json j;
    // A key given twice would silently win or lose: refused while parsing.
    std::vector<std::set<std::string>> keys;
    auto noDuplicates = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        // The outermost object starts at depth 0 and its keys arrive at depth 1, hence the depth -
        // 1 below. Clearing at each start lets sibling objects reuse a name: {"a": {"x": 1}, "b":
        // {"x": 2}} passes, while {"x": 1, "x": 2} throws.
        if (event == E::object_start) keys.resize(size_t(depth) + 1), keys[size_t(depth)].clear();
        if (event == E::key && depth > 0 && size_t(depth) <= keys.size() &&
            !keys[size_t(depth) - 1].insert(parsed.get<std::string>()).second)
            throw ContentError(path + ": " + shown(parsed.get<std::string>()) + ": given twice");
        return true;
    };
    try {
        j = nlohmann::json::parse(in, noDuplicates);
    } catch (const ContentError&) {
        // A duplicate key's error already names the path and key, so it leaves unchanged rather
        // than being reported as invalid JSON.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(path + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw ContentError(path + ": expected an object");
    // Work is done on a copy of the current values: missing keys keep them, and a throw further
    // down leaves the live settings untouched.
    AppSettings s = settings;
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) throw ContentError(path + ": \"" + key + "\": expected text");
        out = j[key].get<std::string>();
    };
    auto link = [&](const char* key, std::string& out) {
        text(key, out);
        // Only an address from the file is judged; when the key is missing, out still holds the
        // earlier value.
        if (j.contains(key) && !isWebLink(out))
            throw ContentError(path + ": \"" + key + "\": " + shown(out) +
                               " is not an http or https link with a host");
    };
    auto seconds = [&](const char* key, double& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_number() || j[key].get<double>() < 0 || !std::isfinite(j[key].get<double>()))
            throw ContentError(path + ": \"" + key + "\": expected seconds, 0 or more");
        out = j[key].get<double>();
    };
    text("applicationId", s.applicationId);
    link("privacyPolicyUrl", s.privacyPolicyUrl);
    link("storeUrl", s.storeUrl);
    seconds("advertFirstAfterSeconds", s.advertFirstAfterSeconds);
    seconds("advertMinimumGapSeconds", s.advertMinimumGapSeconds);
    static const std::set<std::string> known = {"applicationId", "privacyPolicyUrl", "storeUrl",
                                                "advertFirstAfterSeconds", "advertMinimumGapSeconds"};
    for (auto& [key, value] : j.items())
        if (!known.contains(key)) throw ContentError(path + ": unknown setting " + shown(key));
    settings = s;
}

} // namespace platform
