// Output files through a temporary file and a rename, or written directly to devices and pipes.
#include "platform/core/Output.h"

#include "platform/core/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

[[noreturn]] void fail(const std::string& path, std::string_view what, int error) {
    throw OutputError(path + ": cannot write the " + std::string(what) + ": " + std::strerror(error));
}

} // namespace

void writeOutput(const std::string& path, std::string_view bytes, std::string_view what) {
    if (path == "-") {
        // Log lines may wait in the stream's buffer: they come first.
        if (std::fflush(stdout) != 0 || !writeAll(STDOUT_FILENO, bytes)) fail("standard output", what, errno);
        return;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) fail(path, what, EISDIR);
        int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) fail(path, what, errno);
        bool ok = writeAll(fd, bytes);
        int error = errno;
        if (::close(fd) != 0 && ok) ok = false, error = errno;
        if (!ok) fail(path, what, error);
        return;
    }
    std::string temporary = path + ".partial-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(path, what, errno);
    // mkstemp makes the file private; the output gets the mode a new file would get.
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        ::unlink(temporary.c_str());
        fail(path, what, error);
    }
}

} // namespace platform
