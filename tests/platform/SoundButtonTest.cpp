// The corner sound button: where it sits, that its presses never reach the game, that a tap toggles
// the engine's sound device through its switch (also one installed later), and that its picture
// stays on the button.
#include "platform/ui/SoundButton.h"

#include "platform/core/Engine.h"
#include "platform/media/MuteSwitch.h"
#include "platform/media/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace platform;

namespace {

// A device that plays nothing and keeps its switch.
struct SwitchedDevice final : AudioDevice, MuteSwitch {
    void play(int, const std::string&, double, bool, float) override {}
    void pause(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    void setMuted(bool m) override { on = m; }
    bool muted() const override { return on; }
    bool on = false;
};

// Connects a button to an engine whose sound device the tests can inspect. SetUp installs the
// device and places the button before any frame, since the hit area depends on the placing.
struct SoundButtonFixture : ::testing::Test {
    Engine engine;
    // Borrowed: the audio system owns the device, so this pointer is no use once another device
    // has been installed.
    SwitchedDevice* device = nullptr;
    SoundButton button{engine};
    Input last;

    void SetUp() override {
        auto d = std::make_unique<SwitchedDevice>();
        device = d.get();
        engine.system<Audio>().setDevice(std::move(d));
        button.place({0, 0, 1280, 720}, 720, true);
    }

    // One frame of the pointer, held or not, at (x, y); returns what the game gets.
    Input frame(float x, float y, bool held) {
        // Pressed and released come from comparing held with the previous frame. The stored frame
        // is the real pointer, not what the button passed on; otherwise a press the button
        // swallowed would look like a new one in each held frame.
        Input now = last.next(held, false);
        now.x = x, now.y = y;
        last = now;
        return button.update(now);
    }
    void expectNothingForTheGame(const Input& game) {
        EXPECT_FALSE(game.held || game.pressed || game.released);
    }
};

} // namespace

TEST_F(SoundButtonFixture, ATapOnTheButtonTogglesTheSoundAndNeverReachesTheGame) {
    ScreenRect c = button.hitArea();
    // Anywhere on the hit area counts, corners too.
    expectNothingForTheGame(frame(c.x + 1, c.y + 1, true));
    expectNothingForTheGame(frame(c.x + 3, c.y + 2, true));
    // Nothing changes while the pointer is down; the toggle comes with the release.
    EXPECT_FALSE(button.muted());
    expectNothingForTheGame(frame(c.x + 3, c.y + 2, false));
    EXPECT_TRUE(button.muted());
    EXPECT_TRUE(device->muted());

    frame(c.centreX(), c.centreY(), true);
    frame(c.centreX(), c.centreY(), false);
    EXPECT_FALSE(button.muted());
    EXPECT_FALSE(device->muted());
}

TEST_F(SoundButtonFixture, APressElsewhereIsTheGamesEvenWhenItEndsOnTheButton) {
    ScreenRect c = button.hitArea();
    // The middle of the screen, far from the corner. Where a press starts decides who owns it
    // until its release, so the game must see the release too, or it would be left with a pointer
    // that never comes up.
    Input game = frame(640, 360, true);
    EXPECT_TRUE(game.pressed && game.held);
    game = frame(c.centreX(), c.centreY(), true);
    EXPECT_TRUE(game.held);
    game = frame(c.centreX(), c.centreY(), false);
    EXPECT_TRUE(game.released);
    EXPECT_FALSE(button.muted());
}

TEST_F(SoundButtonFixture, APressThatSlidesOffTheButtonChangesNothing) {
    ScreenRect c = button.hitArea();
    frame(c.centreX(), c.centreY(), true);
    // The button keeps hold of the press after it has slid off, so the game sees neither the
    // movement nor the release.
    expectNothingForTheGame(frame(640, 360, true));
    expectNothingForTheGame(frame(640, 360, false));
    EXPECT_FALSE(button.muted());
    EXPECT_TRUE(frame(640, 360, true).pressed); // the next press is the game's again
}

TEST_F(SoundButtonFixture, HiddenItTakesNothing) {
    // The last argument hides the button. The hit area is still read, to press where it would have
    // been.
    button.place({0, 0, 1280, 720}, 720, false);
    ScreenRect c = button.hitArea();
    EXPECT_TRUE(frame(c.centreX(), c.centreY(), true).pressed);
    EXPECT_TRUE(frame(c.centreX(), c.centreY(), false).released);
    EXPECT_FALSE(button.muted());
}

TEST_F(SoundButtonFixture, ADeviceInstalledLaterFollowsTheButton) {
    button.toggle();
    auto later = std::make_unique<SwitchedDevice>();
    // Taken before the move, which empties the unique_ptr.
    SwitchedDevice* next = later.get();
    engine.system<Audio>().setDevice(std::move(later));
    // The new device starts unmuted; the update passes the button's state on to it.
    button.update({});
    EXPECT_TRUE(next->muted());
}

TEST_F(SoundButtonFixture, SitsInThePlayAreasTopRightCornerAtLeastTenMillimetresOnAPhone) {
    struct Case {
        int width, height;
        ScreenRect play;
        float least; // pixels
    };
    // The size follows the screen's shorter side, not the play area: with a 90 pixel banner on a
    // 1170 pixel high screen the play area is 1080, yet the button must still be 180. The last
    // case has its strip at the bottom, so the area starts at y 50.
    for (Case s : {Case{1280, 720, {0, 0, 1280, 720}, 48}, Case{320, 240, {0, 0, 320, 240}, 48},
                   Case{2532, 1170, {0, 0, 2532, 1170}, 180}, Case{2532, 1170, {0, 0, 2532, 1080}, 180},
                   Case{1280, 720, {0, 50, 1280, 670}, 48}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " play top " +
                     std::to_string(s.play.y + s.play.h));
        button.place(s.play, float(std::min(s.width, s.height)), true);
        ScreenRect c = button.hitArea();
        EXPECT_GE(c.w, s.least);
        EXPECT_GE(c.h, s.least);
        EXPECT_LE(c.x + c.w, s.play.x + s.play.w);
        EXPECT_LE(c.y + c.h, s.play.y + s.play.h) << "below a top banner";
        // y grows upwards here, so the top right corner means large x and large y. On the 320 by
        // 240 screen the left edge has to lie between 240 and 272.
        EXPECT_GT(c.x, s.play.w * 0.75f);
        EXPECT_GT(c.y, s.play.y + s.play.h * 0.6f);
    }
}

TEST_F(SoundButtonFixture, ThePictureStaysOnTheButtonAndShowsTheState) {
    ScreenRect c = button.hitArea();
    // Draws into an empty list, checks that each vertex is within half a pixel of the hit area,
    // and returns the number of quads as a simple way to tell two pictures apart.
    auto drawn = [&] {
        render::DrawList list;
        list.reset(1280, 720);
        button.draw(list);
        for (const auto& v : list.vertices()) {
            EXPECT_GE(v.x, c.x - 0.5f);
            EXPECT_LE(v.x, c.x + c.w + 0.5f);
            EXPECT_GE(v.y, c.y - 0.5f);
            EXPECT_LE(v.y, c.y + c.h + 0.5f);
        }
        return list.quadCount();
    };
    size_t on = drawn();
    button.toggle();
    // No update runs between the toggle and this drawing, so the picture has to follow the new
    // state at once.
    size_t off = drawn();
    EXPECT_GT(on, 2u);
    EXPECT_GT(off, 2u);
    EXPECT_NE(on, off); // waves or a cross
}

TEST_F(SoundButtonFixture, MutedIsBothOfThePlayersSwitchesOffSoItIsKept) {
    button.toggle();
    // The button's state lives in the player's settings, effects first and music second, and a
    // toggle sets both together.
    EXPECT_EQ(engine.app().playerSettings(), (PlayerSettings{false, false}));
    button.toggle();
    EXPECT_EQ(engine.app().playerSettings(), (PlayerSettings{true, true}));
    // The grown-ups' corner turning only the music off leaves the button unmuted; both off mutes it.
    engine.app().setPlayerSettings({.effects = true, .music = false});
    // Settings changed elsewhere are read on update. Sound counts as muted only when both switches
    // are off, and the device then follows.
    button.update({});
    EXPECT_FALSE(button.muted());
    engine.app().setPlayerSettings({.effects = false, .music = false});
    button.update({});
    EXPECT_TRUE(button.muted());
    EXPECT_TRUE(device->muted());
}
