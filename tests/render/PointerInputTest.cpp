// The desktop backend's reading of SDL events: window coordinates to screen pixels (origin at the
// bottom-left, high-density screens), clicks quicker than a frame, the first finger as the pointer,
// mouse events that touch screens make up, and Escape and the phone's back key.
#include "backend/sdl/PointerInput.h"

#include <gtest/gtest.h>

using backend::PointerInput;

namespace {

// Builds SDL events by hand and feeds them to PointerInput without a window. The tests set the
// window and pixel sizes first, pass events to handle(), whose result tells whether the event was
// taken, and then call frame() for the input gathered since the last call. Calling frame() moves
// time on, so presses and releases depend on which events come between two calls.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = button;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, with y running down from the
// top.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(PointerInput, MouseMapsToPixelsFromTheBottomLeftOnEveryDensity) {
    struct Case {
        int windowW, windowH, pixelW, pixelH;
        int x, y;
        float px, py;
    };
    // The flip happens in window units before scaling: (720 - 20) * 2 = 1400 on the double-density
    // screen. In the last case the window's bottom edge, y 480, becomes 0.
    for (Case c : {Case{1280, 720, 1280, 720, 100, 20, 100, 700},
                   Case{1280, 720, 2560, 1440, 100, 20, 200, 1400}, Case{640, 480, 640, 480, 0, 480, 0, 0}}) {
        PointerInput in;
        in.setSizes(c.windowW, c.windowH, c.pixelW, c.pixelH);
        EXPECT_TRUE(in.handle(mouseMotion(c.x, c.y)));
        platform::Input f = in.frame();
        EXPECT_FLOAT_EQ(f.x, c.px);
        EXPECT_FLOAT_EQ(f.y, c.py);
        EXPECT_FALSE(f.held);
    }
}

TEST(PointerInput, PressHoldReleaseAndAClickQuickerThanAFrame) {
    PointerInput in;
    in.setSizes(1280, 720, 1280, 720);
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    platform::Input f = in.frame();
    EXPECT_TRUE(f.pressed && f.held);
    f = in.frame();
    EXPECT_TRUE(f.held && !f.pressed);
    // No motion event came before this, so x 12 shows that the button event's own position moves
    // the pointer.
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, 12, 10));
    f = in.frame();
    EXPECT_TRUE(f.released && !f.held);
    EXPECT_FLOAT_EQ(f.x, 12);

    // Both events arrive before one frame() call. The press must show first and the release wait
    // for the next frame, or the game would miss the click.
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 10));
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, 30, 10));
    f = in.frame();
    EXPECT_TRUE(f.pressed && f.held) << "held for one frame";
    f = in.frame();
    EXPECT_TRUE(f.released);

    EXPECT_FALSE(in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 10, 0, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(in.frame().held) << "only the left button is the pointer";
}

TEST(PointerInput, FirstFingerIsThePointerAndMadeUpMouseEventsAreIgnored) {
    PointerInput in;
    in.setSizes(1000, 500, 1000, 500);
    EXPECT_TRUE(in.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)));
    // SDL marks mouse events it makes from touches with this id; taking one would count the same
    // touch twice and move the pointer to x 900.
    EXPECT_FALSE(in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 900, 10, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(in.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f))) << "a second finger";
    platform::Input f = in.frame();
    EXPECT_TRUE(f.pressed);
    EXPECT_FLOAT_EQ(f.x, 500);
    // A quarter of the way down is three quarters up: (1 - 0.25) * 500 = 375.
    EXPECT_FLOAT_EQ(f.y, 375);
    EXPECT_FALSE(in.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f)));
    EXPECT_TRUE(in.frame().held) << "the second finger lifting changes nothing";
    in.handle(finger(SDL_FINGERMOTION, 7, 0.1f, 0.5f));
    // Motion and lift fall in the same frame, and the release must report where the finger ended:
    // 0.1 * 1000 = 100 and 0.5 * 500 = 250.
    in.handle(finger(SDL_FINGERUP, 7, 0.1f, 0.5f));
    f = in.frame();
    EXPECT_TRUE(f.released);
    EXPECT_FLOAT_EQ(f.x, 100);
    EXPECT_FLOAT_EQ(f.y, 250);
}

TEST(PointerInput, EscapeAndThePhoneBackKeyAreTheBackKey) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // A new reader for each key, so that no held state carries over from the one before.
        PointerInput in;
        EXPECT_TRUE(in.handle(key(SDL_KEYDOWN, sym)));
        platform::Input f = in.frame();
        EXPECT_TRUE(f.backPressed && f.backHeld);
        in.handle(key(SDL_KEYDOWN, sym, true));
        f = in.frame();
        EXPECT_TRUE(f.backHeld && !f.backPressed) << "key repeat is not a new press";
        in.handle(key(SDL_KEYUP, sym));
        EXPECT_FALSE(in.frame().backHeld);
    }
    PointerInput in;
    // Other keys are refused, which leaves them to the caller.
    EXPECT_FALSE(in.handle(key(SDL_KEYDOWN, SDLK_SPACE)));
}

} // namespace
