// Application services and the settings file.
#include "platform/services/App.h"

#include "platform/core/Errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>

namespace platform {

bool isWebLink(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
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
    if (opener_) opener_(url);
    return true;
}

void App::requestGate(std::function<void()> onPassed) {
    if (!onPassed) return;
    if (gate_)
        gate_(std::move(onPassed));
    else
        onPassed();
}

void App::usePlayerSettingsStore(std::unique_ptr<PlayerSettingsStore> store,
                                 std::function<void(const std::string&)> log) {
    store_ = std::move(store);
    storeLog_ = std::move(log);
    if (!store_) return;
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
    listener(player_);
    listeners_.push_back(std::move(listener));
}

void App::loadSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path + ": cannot open settings file");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw ContentError(path + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw ContentError(path + ": expected an object");
    AppSettings s = settings;
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) throw ContentError(path + ": \"" + key + "\": expected text");
        out = j[key].get<std::string>();
    };
    auto seconds = [&](const char* key, double& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_number() || j[key].get<double>() < 0 || !std::isfinite(j[key].get<double>()))
            throw ContentError(path + ": \"" + key + "\": expected seconds, 0 or more");
        out = j[key].get<double>();
    };
    text("applicationId", s.applicationId);
    text("privacyPolicyUrl", s.privacyPolicyUrl);
    text("storeUrl", s.storeUrl);
    seconds("advertFirstAfterSeconds", s.advertFirstAfterSeconds);
    seconds("advertMinimumGapSeconds", s.advertMinimumGapSeconds);
    static const std::set<std::string> known = {"applicationId", "privacyPolicyUrl", "storeUrl",
                                                "advertFirstAfterSeconds", "advertMinimumGapSeconds"};
    for (auto& [key, value] : j.items())
        if (!known.contains(key)) throw ContentError(path + ": unknown setting \"" + key + "\"");
    settings = s;
}

} // namespace platform
