// The engine's exceptions. MissingObject and MissingComponent carry the game's failure rule: the
// engine catches them at every callback boundary and logs "error: <what>". ContentError is a bad
// scene file, script or argument and ends the run with exit status 2; OutputError an output that
// could not be written in full, ending the run with exit status 3.
#pragma once

#include <stdexcept>
#include <string>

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

} // namespace platform
