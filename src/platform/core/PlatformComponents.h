// The explicit lists of the platform's scene-file components and of its per-frame facilities.
#pragma once

namespace platform {

class Engine;

// Adds the platform's facilities to an engine in their frame order (routines, tweens, animators,
// particles, ...). Called by the Engine constructor.
void installPlatformSystems(Engine& engine);

} // namespace platform
