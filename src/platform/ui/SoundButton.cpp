// The sound button's place, its taps and its picture. The picture is built from the draw list's
// plain shapes (a disc, a rounded box, quads), sized from the button's radius.
#include "platform/ui/SoundButton.h"

#include "platform/core/Engine.h"
#include "platform/media/MuteSwitch.h"
#include "platform/media/Sound.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using render::DrawList;
using render::QuadCorners;
using render::RoundedBox;
using render::TextureRegion;

constexpr Color kFace{1.0f, 0.97f, 0.9f, 0.92f};
constexpr Color kFaceMuted{0.93f, 0.9f, 0.95f, 0.92f};
constexpr Color kInk{0.36f, 0.29f, 0.55f, 1};
constexpr Color kCross{0.95f, 0.45f, 0.45f, 1};
constexpr TextureRegion kWhite{0.5f, 0.5f, 0.5f, 0.5f, render::kWhiteTexture};

// A bar from (x0, y0) to (x1, y1), `thick` wide, with round ends.
void bar(DrawList& list, float x0, float y0, float x1, float y1, float thick, Color color) {
    float dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    if (length <= 0) return;
    float ux = dx / length, uy = dy / length; // along
    float nx = -uy * thick / 2, ny = ux * thick / 2;
    float ex = ux * thick / 2, ey = uy * thick / 2; // room for the round ends
    QuadCorners c{{x0 - ex + nx, x1 + ex + nx, x1 + ex - nx, x0 - ex - nx},
                  {y0 - ey + ny, y1 + ey + ny, y1 + ey - ny, y0 - ey - ny}};
    list.quad(c, kWhite, color, RoundedBox{length / 2 + thick / 2, thick / 2, thick / 2});
}

} // namespace

void SoundButton::place(const ScreenRect& area, float shortSide, bool shown) {
    float side = std::round(std::max(48.0f, kHitShare * shortSide));
    float margin = std::round(0.02f * shortSide);
    hit_ = {area.x + area.w - margin - side, area.y + area.h - margin - side, side, side};
    shown_ = shown;
}

void SoundButton::apply() {
    // Muted is both of the player's switches off, so the button's state is kept between runs and
    // follows the grown-ups' corner.
    const PlayerSettings& s = engine_.app().playerSettings();
    muted_ = !s.effects && !s.music;
    if (auto* device = dynamic_cast<MuteSwitch*>(&engine_.system<Audio>().device()))
        if (device->muted() != muted_) device->setMuted(muted_);
}

void SoundButton::toggle() {
    bool on = muted_;
    engine_.app().setPlayerSettings({.effects = on, .music = on});
    apply();
}

Input SoundButton::update(const Input& player) {
    apply();
    if (!shown_) captured_ = false;
    if (shown_ && player.pressed && hit_.contains(player.x, player.y)) captured_ = true;
    if (!captured_) {
        pressedLook_ = false;
        return player;
    }
    pressedLook_ = player.held && hit_.contains(player.x, player.y);
    if (player.released || !player.held) {
        captured_ = false;
        pressedLook_ = false;
        if (hit_.contains(player.x, player.y)) toggle();
    }
    Input game = player;
    game.held = game.pressed = game.released = false;
    return game;
}

void SoundButton::draw(DrawList& list) const {
    if (!shown_) return;
    struct {
        float x, y;
    } c{hit_.centreX(), hit_.centreY()};
    float r = pictureRadius() * (pressedLook_ ? 0.9f : 1.0f);
    list.rect(c.x - r, c.y - r, 2 * r, 2 * r, muted_ ? kFaceMuted : kFace, r);

    // The speaker, a little left of centre: a box and its cone.
    float u = 1.15f * r; // the picture's unit
    float cx = c.x - 0.12f * u, cy = c.y;
    list.rect(cx - 0.34f * u, cy - 0.15f * u, 0.2f * u, 0.3f * u, kInk, 0.05f * u);
    QuadCorners cone{{cx - 0.16f * u, cx + 0.08f * u, cx + 0.08f * u, cx - 0.16f * u},
                     {cy - 0.15f * u, cy - 0.36f * u, cy + 0.36f * u, cy + 0.15f * u}};
    list.quad(cone, kWhite, kInk);

    if (muted_) {
        float x = cx + 0.38f * u, d = 0.15f * u;
        bar(list, x - d, cy - d, x + d, cy + d, 0.1f * u, kCross);
        bar(list, x - d, cy + d, x + d, cy - d, 0.1f * u, kCross);
        return;
    }
    // Two waves: arcs of short bars round the cone's mouth.
    for (float radius : {0.26f, 0.44f}) {
        constexpr int kSteps = 10;
        constexpr float kSpread = 0.85f; // radians either side
        for (int k = 0; k < kSteps; ++k) {
            float a0 = -kSpread + 2 * kSpread * float(k) / kSteps;
            float a1 = -kSpread + 2 * kSpread * float(k + 1) / kSteps;
            float ox = cx + 0.06f * u, rr = radius * u;
            bar(list, ox + rr * std::cos(a0), cy + rr * std::sin(a0), ox + rr * std::cos(a1),
                cy + rr * std::sin(a1), 0.08f * u, kInk);
        }
    }
}

} // namespace platform
