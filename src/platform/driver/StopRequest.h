// The one request that ends a run early, checked by every frame loop between frames: a signal
// (SIGTERM, SIGINT: the program's handler calls requestStop) or an output that failed (the log).
// The frame in progress always finishes, so the dump at exit shows a whole frame.
#pragma once

namespace platform {

class Engine;

// Safe to call from a signal handler: records the signal's number (the first one wins).
void requestStop(int signal) noexcept;
// The signal that asked the run to stop, 0 when none did.
int stopSignal() noexcept;
// Forgets a request (tests, and a program that runs twice).
void clearStopRequest() noexcept;

// True when the frame loop must end now: a stop was requested or the log can no longer be written.
bool runMustEnd(Engine& engine) noexcept;

} // namespace platform
