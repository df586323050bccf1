// The player's pointer and back key in the browser: the first finger on the canvas (later fingers
// are ignored until it lifts) or the mouse, in canvas pixels with the origin at the bottom-left;
// Escape, the browser's back key and the back gesture (a history step, seen as popstate) are the
// back key. A press and release between two frames still shows as one held frame.
#pragma once

#include "platform/core/Input.h"

namespace backend {

class WebInput {
  public:
    // Starts listening: pointer events on the canvas element (a CSS selector), keys on the window,
    // the back gesture on the page's history. Call once; this must outlive the page.
    void listen(const char* canvasSelector);
    // The canvas's size on screen (CSS pixels) and of its drawing buffer (pixels).
    void setSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    // Input of the next frame, with edges against the last one.
    platform::Input frame();
    // After a frame that took a back gesture: takes the next one too (false: let the page go back).
    void keepBackGesture(bool keep);

    // --- what the event callbacks report (CSS pixels from the canvas's top-left) ---
    void moveTo(double cssX, double cssY);
    void press(double cssX, double cssY);
    void release();
    void setBackKey(bool down);
    void backGesture() { backGesture_ = true; }

    // The id of the finger followed; -1 when none.
    long finger = -1;

  private:
    platform::PointerSpace space_; // CSS pixels of the canvas
    float x_ = 0, y_ = 0;
    bool down_ = false, pressedSinceFrame_ = false;
    bool backDown_ = false, backPressedSinceFrame_ = false;
    bool backGesture_ = false, gestureTaken_ = false;
    platform::Input last_;
};

} // namespace backend
