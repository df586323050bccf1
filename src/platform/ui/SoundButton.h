// The small round button in the top-right corner of the play area that turns all sound (music and
// effects) off and on again: a speaker with sound waves, or with a cross when muted. Muted is the
// player's two settings (effects, music) both off, so it is kept between runs. It takes the
// presses that land on its hit area before the game sees them, and draws itself into the frame's
// draw list. It keeps the state and hands it to the engine's sound device every update through the
// device's MuteSwitch, so a device installed later follows it too.
#pragma once

#include "platform/core/Input.h"
#include "platform/core/ScreenRect.h"
#include "platform/render/DrawList.h"

namespace platform {

class Engine;

class SoundButton {
  public:
    // Hit area's side as a share of the screen's short side: 187 pixels on a 2532 x 1170 phone,
    // about 10 mm, and never under 48 pixels.
    static constexpr float kHitShare = 0.16f;

    // The engine must outlive the button.
    explicit SoundButton(Engine& engine) : engine_(engine) {}

    // Places the button in the top-right corner of the play area on a screen whose shorter side is
    // shortSide pixels; shown false hides it (an overlay covers the screen) and lets every press by.
    void place(const ScreenRect& playArea, float shortSide, bool shown);
    // Takes the player's input of this frame (screen pixels, origin bottom-left). A press that begins
    // on the button is the button's until it is released: the game sees no pointer meanwhile, and a
    // release over the button toggles the sound. Returns the input the game gets.
    Input update(const Input& player);

    // Adds the button on top of the list, at the place of the last update; nothing while hidden.
    void draw(render::DrawList& list) const;

    void toggle();
    bool muted() const { return muted_; }
    bool shown() const { return shown_; }

    // Where a press reaches the button (screen pixels of the last place()).
    ScreenRect hitArea() const { return hit_; }
    // The picture's disc: centre and radius, inside the hit area.
    float pictureRadius() const { return hit_.w * 0.4f; }

  private:
    void apply();

    Engine& engine_;
    bool muted_ = false;
    bool shown_ = true;
    bool captured_ = false; // the pointer went down on the button and is not yet up
    bool pressedLook_ = false;
    ScreenRect hit_{1280 - 125, 720 - 125, 115, 115};
};

} // namespace platform
