// Application services and the settings file.
#include "platform/services/App.h"

#include "platform/core/Errors.h"

#include <nlohmann/json.hpp>

#include <fstream>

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
    launchBehindGate(url);
    return true;
}

bool App::openAdvertLink(const std::string& url) {
    if (!isWebLink(url)) return false;
    launchBehindGate(url);
    return true;
}

void App::launchBehindGate(const std::string& url) {
    gate_.request([this, url] {
        launched_.push_back(url);
        if (opener_) opener_(url);
    });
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
    text("applicationId", s.applicationId);
    text("privacyPolicyUrl", s.privacyPolicyUrl);
    text("storeUrl", s.storeUrl);
    for (auto& [key, value] : j.items())
        if (key != "applicationId" && key != "privacyPolicyUrl" && key != "storeUrl")
            throw ContentError(path + ": unknown setting \"" + key + "\"");
    settings = s;
}

} // namespace platform
