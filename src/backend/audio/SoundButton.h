// The small round button in the top-right corner that turns all sound (music and effects) off and
// on again: a speaker with sound waves, or with a cross when muted. Muted is the player's two
// settings (effects, music) both off, so it is kept between runs. It takes the taps that land on
// it before the game sees them, and draws itself into the frame's draw list. It keeps the state and
// hands it to the engine's sound device every update, so a device installed later follows it too.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/DrawList.h"

namespace backend {

class SoundButton {
  public:
    // The engine must outlive the button.
    explicit SoundButton(platform::Engine& engine) : engine_(engine) {}

    // Takes the player's input of this frame (screen pixels, origin bottom-left) on a screen of
    // that size, keeping `topInset` pixels free at the top (a banner there). A press that begins on
    // the button is the button's until it is released: the game sees no pointer meanwhile, and a
    // release over the button toggles the sound. Returns the input the game gets.
    platform::Input update(const platform::Input& player, int screenWidth, int screenHeight,
                           float topInset = 0);

    // Adds the button on top of the list, at the place of the last update.
    void draw(platform::render::DrawList& list) const;

    void toggle();
    bool muted() const { return muted_; }

    struct Circle {
        float x = 0, y = 0, radius = 0;
        bool contains(float px, float py) const;
    };
    // Where the button is (screen pixels of the last update): at least 48 pixels across.
    Circle area() const;

  private:
    void apply();

    platform::Engine& engine_;
    bool muted_ = false;
    bool captured_ = false; // the pointer went down on the button and is not yet up
    bool pressedLook_ = false;
    int width_ = 1280, height_ = 720;
    float topInset_ = 0;
};

} // namespace backend
