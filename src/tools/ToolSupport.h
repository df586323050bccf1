// Small shared step of the pointer tools: the ray cast through the held pointer. No state of its own.
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <optional>

namespace game {

// Length of every pointer ray of the tools, in world units.
inline constexpr float kPointerRayLength = 100;

// Nearest collider under the pointer of this frame, through the main camera, at most 100 units away.
inline std::optional<platform::RaycastHit> pointerHit(platform::Engine& engine) {
    const platform::Input& in = engine.input();
    return engine.physics().raycast(engine.camera().screenRay(in.x, in.y), kPointerRayLength);
}

} // namespace game
