// The message of the content error that a piece of test code throws, for the platform tests that
// compare messages of bad input whole.
#pragma once

#include "platform/core/Errors.h"

#include <functional>
#include <string>

namespace platformtest {

// Returns "(no error)" when f throws nothing; any other exception passes through.
inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace platformtest
