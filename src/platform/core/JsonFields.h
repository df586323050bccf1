// Reading the members of one structured value of a content file (a clip, a key, a binding, a frame)
// with messages that say where the bad member is. Internal to the platform's readers.
#pragma once

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JsonFields {
  public:
    // Throws ContentError unless j is an object whose members are all among known.
    JsonFields(const nlohmann::json& j, std::string where, std::initializer_list<std::string_view> known)
        : j_(j), where_(std::move(where)) {
        if (!j.is_object()) throw ContentError(where_ + ": expected an object");
        for (auto& [key, value] : j.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                throw ContentError(where_ + ": unknown field \"" + key + "\"");
    }

    bool has(const char* key) const { return j_.contains(key); }
    const nlohmann::json& at(const char* key) const { return j_.at(key); }

    // Reads an optional member into out (left as it is when absent); true when present.
    template <class V> bool read(const char* key, V& out) const {
        auto it = j_.find(key);
        if (it == j_.end()) return false;
        try {
            readValue(*it, out);
        } catch (const ContentError& e) {
            throw ContentError(where_ + ": \"" + key + "\": " + e.what());
        }
        return true;
    }
    template <class V> void require(const char* key, V& out) const {
        if (!read(key, out)) throw ContentError(where_ + ": missing \"" + key + "\"");
    }
    // Reads a number that must be above 0 (or 0 and above when zeroAllowed).
    template <class V> void readPositive(const char* key, V& out, bool zeroAllowed = false) const {
        if (read(key, out) && (out < 0 || (out == 0 && !zeroAllowed)))
            throw ContentError(where_ + ": \"" + key + "\" must be " +
                               (zeroAllowed ? "0 or more" : "above 0"));
    }
    [[noreturn]] void fail(const std::string& what) const { throw ContentError(where_ + ": " + what); }
    // Names the value differently in later messages (once its own name has been read).
    void rename(std::string where) { where_ = std::move(where); }

  private:
    const nlohmann::json& j_;
    std::string where_;
};

} // namespace platform
