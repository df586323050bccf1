// The run's output files (dumps, screenshots). A regular file, or a path that does not exist yet, is
// written to a temporary file beside it and renamed into place once every byte is on disk, so a
// failed write never leaves a partial file; a device or a pipe (and "-", standard output) is
// written directly, never replaced. Every write and close is checked.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes bytes to path ("-": standard output). Throws OutputError "<path>: cannot write the <what>:
// <reason>" when they cannot all be written.
void writeOutput(const std::string& path, std::string_view bytes, std::string_view what);

} // namespace platform
