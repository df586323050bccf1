// The stop request: one flag a signal handler may set.
#include "platform/driver/StopRequest.h"

#include "platform/core/Engine.h"

#include <csignal>

namespace platform {

namespace {
volatile std::sig_atomic_t g_signal = 0;
}

void requestStop(int signal) noexcept {
    if (g_signal == 0) g_signal = signal;
}

int stopSignal() noexcept {
    return int(g_signal);
}

void clearStopRequest() noexcept {
    g_signal = 0;
}

bool runMustEnd(Engine& engine) noexcept {
    return g_signal != 0 || !engine.log().failure().empty();
}

} // namespace platform
