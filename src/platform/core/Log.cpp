// Debug log lines with game time and scene number.
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

Log::~Log() {
    closeSink();
}

// The old sink is closed before name_ changes, so a failure while closing it is reported under its
// own name.
void Log::setSink(std::FILE* f, bool owned, std::string name) {
    closeSink();
    sink_ = f, owned_ = owned, name_ = std::move(name);
}

// Keeps the first failure only, and an errno of 0 is reported as EIO.
void Log::sinkFailed(int error) {
    if (failure_.empty()) failure_ = name_ + ": cannot write the log: " + std::strerror(error ? error : EIO);
    if (owned_ && sink_) std::fclose(sink_);
    sink_ = nullptr, owned_ = false;
}

bool Log::closeSink() {
    if (!sink_) return failure_.empty();
    errno = 0;
    if (std::fflush(sink_) != 0 || std::ferror(sink_)) {
        sinkFailed(errno);
        return false;
    }
    bool closed = !owned_ || std::fclose(sink_) == 0;
    int error = errno;
    sink_ = nullptr, owned_ = false;
    // sink_ is already null here, so sinkFailed records the message without closing the file a
    // second time.
    if (!closed) sinkFailed(error);
    return failure_.empty();
}

void Log::write(std::string_view text) {
    if (text.substr(0, 6) == "error:") ++errors_;
    // Drops the older half in one go, so the shift is not paid on every line: at a limit of
    // 200000, the next line leaves 100001. errors_ still counts dropped lines, but contains() no
    // longer finds them.
    if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    lines_.emplace_back(text);
    if (sink_) {
        errno = 0;
        int n = std::fprintf(sink_, "%.3f %d %.*s\n", time_ ? *time_ : 0.0, scene_ ? *scene_ : 0,
                             int(text.size()), text.data());
        if (n < 0 || std::fflush(sink_) != 0) sinkFailed(errno);
    }
}

bool Log::contains(std::string_view text) const {
    return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

} // namespace platform
