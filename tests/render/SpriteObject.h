// Shared by the render tests: a sprite on an object of its own, the smallest thing that draws.
#pragma once

#include "platform/core/Engine.h"
#include "platform/media/Sprite.h"

#include <string>

namespace rendertest {

// A new object named after the frame, at a local position under parent (the root when nullptr),
// with a sprite showing that frame.
inline platform::Sprite& addSprite(platform::Engine& engine, const std::string& frame,
                                   platform::Vec3 position, platform::Object* parent) {
    platform::Object& o = *engine.create(frame, parent);
    o.transform().setLocalPosition(position);
    platform::Sprite& s = o.add<platform::Sprite>();
    s.declare(frame);
    s.show(frame);
    return s;
}

} // namespace rendertest
