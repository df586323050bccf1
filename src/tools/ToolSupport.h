// Small shared steps of the pointer tools: the ray cast through the held pointer and the lookup of
// a component that a sibling has already asked to remove in this frame. No state of its own.
#pragma once

#include "platform/Engine.h"
#include "platform/Physics.h"

#include <optional>
#include <string>

namespace game {

// Length of every pointer ray of the tools, in world units.
inline constexpr float kPointerRayLength = 100;

// Nearest collider under the pointer of this frame, through the main camera, at most 100 units away.
inline std::optional<platform::RaycastHit> pointerHit(platform::Engine& engine) {
    const platform::Input& in = engine.input();
    return engine.physics().raycast(engine.camera().screenRay(in.x, in.y), kPointerRayLength);
}

// The component of type T on o, also when its removal is already queued for the end of this frame:
// the four mould copies complete in the same frame and each removes the same bag component.
// Throws MissingComponent when o has none at all.
template <class T> T& componentUntilFrameEnd(platform::Object& o) {
    for (const auto& c : o.components())
        if (T* t = dynamic_cast<T*>(c.get())) return *t;
    throw platform::MissingComponent("object \"" + o.name() + "\" has no " +
                                     std::string(platform::Object::typeNameOf(typeid(T))));
}

// Removes the component of type T from o at the end of the frame (see componentUntilFrameEnd).
template <class T> void removeAtFrameEnd(platform::Object& o) {
    o.removeComponent(componentUntilFrameEnd<T>(o));
}

} // namespace game
