// The player's pointer and back key from SDL events: the mouse, or the first finger on a touch
// screen (later fingers are ignored until it lifts), mapped to screen pixels with the origin at the
// bottom-left; Escape and the phone's back key are the back key. A press and release between two
// frames still shows as one held frame.
#pragma once

#include "platform/core/Input.h"

#include <SDL2/SDL_events.h>

#include <cstdint>

namespace backend {

class PointerInput {
  public:
    // Window size in window coordinates and the drawable's size in pixels (they differ on
    // high-density screens).
    void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Takes one event; true when it was pointer or back-key input.
    bool handle(const SDL_Event& event);
    // Input of the next frame, with edges against the last one.
    platform::Input frame();

  private:
    void moveTo(double windowX, double windowY);
    void press();
    void release();

    platform::PointerSpace space_;
    float x_ = 0, y_ = 0;
    bool down_ = false, pressedSinceFrame_ = false;
    bool backDown_ = false, backPressedSinceFrame_ = false;
    bool finger_ = false;
    SDL_FingerID fingerId_ = 0;
    platform::Input last_;
};

} // namespace backend
