// The corner sound button: where it sits, that its taps never reach the game, that a tap toggles
// the engine's sound device (also one installed later) and the player's settings, and that its
// picture stays on the button.
#include "backend/audio/SoundButton.h"

#include "backend/audio/SoundDevice.h"
#include "platform/core/Engine.h"
#include "platform/media/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace backend;
using platform::Input;

namespace {

// Each test gets a fresh engine, button and device. `last` carries the pointer from one frame to
// the next, so a press or release comes out of the change in `held` between two calls of `frame`.
struct SoundButtonFixture : ::testing::Test {
    platform::Engine engine;
    SilentSoundDevice* device = nullptr;
    // Built from the engine, so it must stay declared after it: members are initialised in the
    // order they are declared.
    SoundButton button{engine};
    Input last;

    void SetUp() override {
        auto silent = std::make_unique<SilentSoundDevice>();
        // The pointer is taken before the move, because the engine owns the device afterwards and
        // the tests only look at it.
        device = silent.get();
        engine.system<platform::Audio>().setDevice(std::move(silent));
        // An update with no input gives the button the window size, so tests can ask for `area()`
        // before their first frame.
        button.update({}, 1280, 720);
    }

    // One frame of the pointer, held or not, at (x, y); returns what the game gets.
    Input frame(float x, float y, bool held) {
        Input now = last.next(held, false);
        now.x = x, now.y = y;
        last = now;
        return button.update(now, 1280, 720);
    }
    void expectNothingForTheGame(const Input& game) {
        // Only the three button flags are checked; the position the game receives is left open.
        EXPECT_FALSE(game.held || game.pressed || game.released);
    }
};

} // namespace

TEST_F(SoundButtonFixture, ATapOnTheButtonTogglesTheSoundAndNeverReachesTheGame) {
    auto c = button.area();
    expectNothingForTheGame(frame(c.x, c.y, true));
    // Three units aside is still on the button, whose radius is at least 24, so a slightly shaky
    // tap counts. Nothing toggles until the release.
    expectNothingForTheGame(frame(c.x + 3, c.y, true));
    EXPECT_FALSE(button.muted());
    expectNothingForTheGame(frame(c.x + 3, c.y, false));
    EXPECT_TRUE(button.muted());
    EXPECT_TRUE(device->muted());

    frame(c.x, c.y, true);
    frame(c.x, c.y, false);
    EXPECT_FALSE(button.muted());
    EXPECT_FALSE(device->muted());
}

TEST_F(SoundButtonFixture, APressElsewhereIsTheGamesEvenWhenItEndsOnTheButton) {
    auto c = button.area();
    Input game = frame(640, 360, true);
    EXPECT_TRUE(game.pressed && game.held);
    game = frame(c.x, c.y, true);
    EXPECT_TRUE(game.held);
    // Where the press began decides who gets the whole gesture, so the game sees the release that
    // matches its press.
    game = frame(c.x, c.y, false);
    EXPECT_TRUE(game.released);
    EXPECT_FALSE(button.muted());
}

TEST_F(SoundButtonFixture, APressThatSlidesOffTheButtonChangesNothing) {
    auto c = button.area();
    frame(c.x, c.y, true);
    // The game is told nothing of the slide or the release, as it never saw the press that began
    // them.
    expectNothingForTheGame(frame(640, 360, true));
    expectNothingForTheGame(frame(640, 360, false));
    EXPECT_FALSE(button.muted());
    EXPECT_TRUE(frame(640, 360, true).pressed); // the next press is the game's again
}

TEST_F(SoundButtonFixture, ADeviceInstalledLaterFollowsTheButton) {
    button.toggle();
    auto later = std::make_unique<SilentSoundDevice>();
    SilentSoundDevice* next = later.get();
    // From here the checks use `next`, as `device` points to the output just replaced.
    engine.system<platform::Audio>().setDevice(std::move(later));
    button.update({}, 1280, 720);
    EXPECT_TRUE(next->muted());
}

TEST_F(SoundButtonFixture, SitsInTheTopRightCornerBigEnoughToHitAndBelowATopBanner) {
    struct Case {
        int width, height;
        float inset;
    };
    for (Case s : {Case{1280, 720, 0}, Case{320, 240, 0}, Case{2340, 1080, 0}, Case{1280, 720, 90}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " inset " +
                     std::to_string(s.inset));
        button.update({}, s.width, s.height, s.inset);
        auto c = button.area();
        EXPECT_GE(2 * c.radius, 48);
        EXPECT_LE(c.x + c.radius, float(s.width));
        // Y grows upwards, so the inset comes off the height: at 720 with an inset of 90 the
        // button's top edge may reach 630 at most, and its centre must lie above 441.
        EXPECT_LE(c.y + c.radius, float(s.height) - s.inset);
        EXPECT_GT(c.x, float(s.width) * 0.8f);
        EXPECT_GT(c.y, (float(s.height) - s.inset) * 0.7f);
    }
}

TEST_F(SoundButtonFixture, ThePictureStaysOnTheButtonAndShowsTheState) {
    auto c = button.area();
    auto drawn = [&] {
        platform::render::DrawList list;
        list.reset(1280, 720);
        button.draw(list);
        for (const auto& v : list.vertices()) {
            // Half a unit is allowed beyond the radius, measured along each axis, so the bound is
            // a square round the button.
            EXPECT_LE(std::abs(v.x - c.x), c.radius + 0.5f);
            EXPECT_LE(std::abs(v.y - c.y), c.radius + 0.5f);
        }
        return list.quadCount();
    };
    size_t on = drawn();
    button.toggle();
    size_t off = drawn();
    EXPECT_GT(on, 2u);
    EXPECT_GT(off, 2u);
    // The pictures are told apart by their number of quads alone, so two different drawings with
    // equal counts would fail here.
    EXPECT_NE(on, off); // waves or a cross
}

TEST_F(SoundButtonFixture, MutedIsBothOfThePlayersSwitchesOffSoItIsKept) {
    button.toggle();
    EXPECT_EQ(engine.app().playerSettings(), (platform::PlayerSettings{false, false}));
    button.toggle();
    EXPECT_EQ(engine.app().playerSettings(), (platform::PlayerSettings{true, true}));
    // The grown-ups' corner turning only the music off leaves the button unmuted; both off mutes it.
    engine.app().setPlayerSettings({.effects = true, .music = false});
    button.update({}, 1280, 720);
    EXPECT_FALSE(button.muted());
    // Here the settings change without a tap, and after the next update both the button and the
    // device must agree with them.
    engine.app().setPlayerSettings({.effects = false, .music = false});
    button.update({}, 1280, 720);
    EXPECT_TRUE(button.muted());
    EXPECT_TRUE(device->muted());
}
