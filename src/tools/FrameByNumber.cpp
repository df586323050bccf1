// Frame choice by number for scene content.
#include "tools/FrameByNumber.h"

#include "platform/media/Sprite.h"

namespace game {

void FrameByNumber::show(int number) {
    object().get<platform::Sprite>().show(prefix + std::to_string(number));
}

} // namespace game
