// Debug log lines with game time and scene number.
#include "platform/core/Log.h"

#include <algorithm>

namespace platform {

Log::~Log() {
    if (owned_ && sink_) std::fclose(sink_);
}

void Log::setSink(std::FILE* f, bool owned) {
    if (owned_ && sink_) std::fclose(sink_);
    sink_ = f, owned_ = owned;
}

void Log::write(std::string_view text) {
    if (text.substr(0, 6) == "error:") ++errors_;
    if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    lines_.emplace_back(text);
    if (sink_) {
        std::fprintf(sink_, "%.3f %d %.*s\n", time_ ? *time_ : 0.0, scene_ ? *scene_ : 0, int(text.size()),
                     text.data());
    }
}

bool Log::contains(std::string_view text) const {
    return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

} // namespace platform
