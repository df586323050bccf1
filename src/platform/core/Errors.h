// The engine's exceptions. MissingObject and MissingComponent carry the game's failure rule: the
// engine catches them at every callback boundary and logs "error: <what>". ContentError is a bad
// scene file, script or argument and ends the run with exit status 2; OutputError an output that
// could not be written in full, ending the run with exit status 3.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// An empty or destroyed object handle was used.
struct MissingObject : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An object was asked for a component it does not have (or a component handle is empty).
struct MissingComponent : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Malformed content: the message names the file, the object and the field (or the line).
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An output file (log, dump, screenshot) could not be written in full: the message names the file.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Text from a file or the command line as it may stand in a message: control characters written
// escaped ("\x0a"), so that every message stays one line.
inline std::string oneLine(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

} // namespace platform
