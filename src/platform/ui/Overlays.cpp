// The advert, parental-gate and sound-button overlays: when they appear, where they are, who gets
// the pointer, and how they look.
#include "platform/ui/Overlays.h"

#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/SimulatedAds.h"
#include "platform/ui/OverlayTargets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::render {

namespace {

// Runs the overlays one frame at a time. An update first settles which advert, banner or gate is
// up, then lays out the screen, then offers the pointer to the overlays and passes what is left
// through the sound button to the game. Layout, hit tests, the published target list and the
// drawing share the same rectangle methods, which read the size and banner state of the last
// layout. The gate lies above a full-screen advert, and that above the banner; hit tests, the back
// key and the painting keep this order.
constexpr float kFrame = float(Engine::kFrameSeconds);

// A bar from (x0, y0) to (x1, y1), thickness pixels wide.
void bar(DrawList& list, float x0, float y0, float x1, float y1, float thickness, Color color) {
    // Half the thickness goes to each side of the line, along its normal. The round ends lie
    // within the two points, so the bar is no longer than the line. Two equal points give no
    // direction to divide by and draw nothing.
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    QuadCorners c{{x0 - nx, x1 - nx, x1 + nx, x0 + nx}, {y0 - ny, y1 - ny, y1 + ny, y0 + ny}};
    list.quad(c, {0.5f, 0.5f, 0.5f, 0.5f, kWhiteTexture}, color, {len / 2, thickness / 2, thickness / 2});
}

// A square whose corner radius is half its side comes out as a disc.
void circle(DrawList& list, float x, float y, float r, Color color) {
    list.rect(x - r, y - r, 2 * r, 2 * r, color, r);
}

// A big friendly X in a white disc: the one sign needed to leave.
// Drawn a little inside its hit area, which is the whole square.
void closeSign(DrawList& list, const ScreenRect& r) {
    float x = r.centreX(), y = r.centreY(), radius = r.w * 0.4f;
    circle(list, x, y, radius, {1, 1, 1, 0.95f});
    // The strokes reach 0.42 of the radius along each axis, about 0.59 of it along the diagonal,
    // which keeps the X inside the disc.
    float k = radius * 0.42f;
    Color ink{0.25f, 0.22f, 0.3f, 1};
    bar(list, x - k, y - k, x + k, y + k, radius * 0.22f, ink);
    bar(list, x - k, y + k, x + k, y - k, radius * 0.22f, ink);
}

} // namespace

PlatformOverlays::PlatformOverlays(Engine& engine, bool interactive)
    : engine_(engine), interactive_(interactive), width_(engine.camera().screenWidth()),
      height_(engine.camera().screenHeight()), sound_(engine) {
    // A run that follows another on the same engine starts with the banner where it was.
    if (SimulatedAdverts* sim = adverts(); sim && sim->bannerVisible()) {
        banner_ = true;
        bannerTop_ = sim->bannerPosition() == BannerPosition::TopCentre;
        bannerMargin_ = sim->bannerMargin();
    }
    // Gives the rectangles and the sound button valid places before the first update.
    layout(width_, height_);
}

// Null without advert services or when these are not simulated, so callers check. It is looked up
// on each call and not kept, as the services may be installed later.
SimulatedAdverts* PlatformOverlays::adverts() const {
    auto* services = engine_.trySystem<AdvertServices>();
    return services ? services->simulated() : nullptr;
}

bool PlatformOverlays::gateOpen() const {
    return engine_.app().gate().isOpen();
}

// In a run without a person a full-screen advert does not block: a press beside its close button
// goes on to the game.
bool PlatformOverlays::blocking() const {
    return gateOpen() || (interactive_ && full_ != Full::Nothing);
}

// The time counts from when the advert came on screen here, not from when it was asked for.
bool PlatformOverlays::closeVisible() const {
    if (full_ == Full::Interstitial) return fullTime_ >= kCloseButtonSeconds;
    if (full_ == Full::Video) return fullTime_ >= SimulatedAdverts::kVideoSeconds;
    return false;
}

namespace {
float shortSide(int w, int h) {
    return float(std::min(w, h));
}
// A short side of 720 gives 115 pixels; below 300 the floor of 48 takes over.
float buttonSide(int w, int h) {
    return std::round(std::max(48.0f, PlatformOverlays::kButtonShare * shortSide(w, h)));
}
} // namespace

// The origin is bottom-left, so the top margin is taken off the height. On 1280 x 720 the margin
// is 22 and the side 115, which puts the corner at (1143, 583). The advert and the gate share this
// place; targetAt() decides whose it is.
ScreenRect PlatformOverlays::closeButton() const {
    float side = buttonSide(width_, height_), margin = std::round(0.03f * shortSide(width_, height_));
    return {float(width_) - margin - side, float(height_) - margin - side, side, side};
}

ScreenRect PlatformOverlays::digitButton(int digit) const {
    // Two rows of five, 1 to 5 over 6 to 0, as wide as a row of five may be on this screen.
    // On a tiny screen the pad keeps below the question: two rows and a gap in 56 % of the height.
    float side = std::round(std::min({std::max(48.0f, 0.17f * shortSide(width_, height_)), float(width_) / 6,
                                      0.56f * float(height_) / 2.1f}));
    // With gaps of a tenth, five keys take 5.4 sides and two rows 2.1, which is where the limits
    // of a sixth of the width and 0.56 / 2.1 of the height come from.
    float gap = std::round(side * 0.1f);
    // Zero comes last, at place 9. On 1280 x 720 the side is 122 and the gap 12, so digit 7 has
    // place 6, row 1, column 1, and its corner is at (445, 176).
    int place = digit == 0 ? 9 : digit - 1;
    int row = place / 5, column = place % 5;
    float left = std::round(float(width_) / 2 - (5 * side + 4 * gap) / 2);
    float top = std::round(float(height_) * 0.6f);
    return {left + float(column) * (side + gap), top - float(row + 1) * side - float(row) * gap, side, side};
}

// The same shares of the screen as the white card that draw() paints for the interstitial; change
// both together.
ScreenRect PlatformOverlays::advertCard() const {
    return {std::round(float(width_) * 0.1f), std::round(float(height_) * 0.12f),
            std::round(float(width_) * 0.8f), std::round(float(height_) * 0.76f)};
}

ScreenRect PlatformOverlays::bannerRect() const {
    if (!banner_) return {};
    // The one banner size: the usual phone strip, taller on taller screens.
    float h = height_ <= 400 ? 32.0f : height_ <= 720 ? 50.0f : 90.0f;
    // On a 720 high screen with a margin of 10, a top banner starts at y = 660 and a bottom one at
    // 10.
    float y = bannerTop_ ? float(height_) - bannerMargin_ - h : bannerMargin_;
    return {0, y, float(width_), h};
}

ScreenRect PlatformOverlays::playArea() const {
    ScreenRect screen{0, 0, float(width_), float(height_)};
    ScreenRect b = bannerRect();
    if (b.empty()) return screen;
    float kept = b.h + bannerMargin_; // the strip and the margin between it and the edge
    // A strip that would leave a pixel or less is ignored, so the game's area never becomes empty.
    if (kept >= screen.h - 1) return screen;
    return bannerTop_ ? ScreenRect{0, 0, screen.w, screen.h - kept}
                      : ScreenRect{0, kept, screen.w, screen.h - kept};
}

// The sound button's place depends on the banner, and its showing on blocking(), so this runs
// again after either may have changed. Sizes are kept at 1 or more.
void PlatformOverlays::layout(int screenWidth, int screenHeight) {
    width_ = std::max(1, screenWidth);
    height_ = std::max(1, screenHeight);
    sound_.place(playArea(), shortSide(width_, height_), !blocking());
}

PlatformOverlays::Target PlatformOverlays::targetAt(float x, float y) const {
    // An open gate answers for the whole screen: a miss gives None and does not fall through to
    // the advert or banner below.
    if (gateOpen()) {
        if (closeButton().contains(x, y)) return GateClose;
        for (int d = 0; d <= 9; ++d)
            if (digitButton(d).contains(x, y)) return Target(Digit0 + d);
        return None;
    }
    if (full_ != Full::Nothing) {
        // Asked before the card, because the close button can overlap the card's top right corner.
        if (closeVisible() && closeButton().contains(x, y)) return AdvertClose;
        if (interactive_ && advertCard().contains(x, y)) return Advert;
        return None;
    }
    if (bannerRect().contains(x, y)) return Banner;
    return None;
}

Input PlatformOverlays::update(const Input& player, int screenWidth, int screenHeight) {
    SimulatedAdverts* sim = adverts();
    // Set on every update, so that simulated adverts installed after the start get it too.
    if (sim && interactive_) sim->setAutoClose(0);
    // Comes before the first question about the gate, so the whole update sees the gate's state
    // after this step.
    engine_.app().gate().advance(Engine::kFrameSeconds);

    // Nothing new covers the game while the pointer is held.
    bool free = !player.held;
    Full wanted = Full::Nothing;
    if (sim && sim->showing() == SimulatedAdverts::Showing::Interstitial) wanted = Full::Interstitial;
    if (sim && sim->showing() == SimulatedAdverts::Showing::Video) wanted = Full::Video;
    // An advert that has ended goes at once, even under a held pointer; only a new one waits for
    // the release. Its clock starts when it appears, so the wait does not use up the time before
    // its close button.
    if (wanted == Full::Nothing) {
        full_ = Full::Nothing;
    } else if (wanted != full_ && free) {
        full_ = wanted;
        fullTime_ = 0;
    }
    if (full_ != Full::Nothing) fullTime_ += kFrame;
    // The same rule for the banner: it leaves at once, but appears or moves only while the pointer
    // is up, so a press cannot end on a strip that slid under it.
    if (!sim || !sim->bannerVisible()) {
        banner_ = false;
    } else if (free) {
        banner_ = true;
        bannerTop_ = sim->bannerPosition() == BannerPosition::TopCentre;
        bannerMargin_ = sim->bannerMargin();
    }
    // The hit tests below need this frame's size and banner.
    layout(screenWidth, screenHeight);

    bool held = player.held, backDown = player.backHeld;
    if (player.pressed) {
        pressed_ = targetAt(player.x, player.y);
        // While an overlay blocks, a press that hits nothing is captured as well, which keeps it
        // from the game until the release.
        if (pressed_ != None || blocking()) captured_ = true;
    }
    if (captured_) {
        // A press and release within one frame arrive with held already false and are settled here
        // in the same update. Sliding from digit 4 to digit 5 before letting go types nothing.
        if (!player.held) {
            // A press counts where it began and ended on the same button.
            if (pressed_ != None && targetAt(player.x, player.y) == pressed_) activate(pressed_);
            captured_ = false;
            pressed_ = None;
        }
        held = false;
    }
    // Asked after the press was handled, as that may have closed or opened an overlay.
    if (blocking()) {
        if (player.backPressed) back();
        backDown = false;
    }
    // Stepped from the game's own last input with the masked states, not copied from the player's,
    // whose edges would include presses an overlay took.
    game_ = game_.next(held, backDown);
    game_.x = player.x;
    game_.y = player.y;
    // Repeated because a press or the back key may have changed what blocks, and with it whether
    // the sound button shows.
    layout(width_, height_);
    // The button gets the masked input, so it cannot react to a press an overlay took. What it
    // takes itself is removed only from the returned copy; game_ keeps it.
    Input game = sound_.update(game_);
    publish();
    return game;
}

// Does not read the adverts' state: an advert or banner that the frame asked for comes on screen
// in the next update().
void PlatformOverlays::afterFrame() {
    layout(width_, height_);
    publish();
}

void PlatformOverlays::activate(Target target) {
    App& app = engine_.app();
    // Relies on the ten digit targets being consecutive from Digit0. None matches no branch.
    if (target >= Digit0 && target < Digit0 + 10) {
        app.gate().type(int(target - Digit0));
    } else if (target == GateClose) {
        app.gate().dismiss();
    } else if (target == AdvertClose) {
        if (SimulatedAdverts* sim = adverts()) sim->closeAdvert();
        // Cleared here as well, so the rest of this update already treats the game as uncovered.
        full_ = Full::Nothing;
    } else if (target == Advert || target == Banner) {
        app.openAdvertLink(kTestAdvertLink);
    }
}

// Closes one layer per press, the gate before the advert under it. An advert whose close button is
// not yet due stays.
void PlatformOverlays::back() {
    if (gateOpen()) {
        engine_.app().gate().dismiss();
    } else if (closeVisible()) {
        if (SimulatedAdverts* sim = adverts()) sim->closeAdvert();
        full_ = Full::Nothing;
    }
    captured_ = false;
    pressed_ = None;
}

// Hidden overlays are listed too, without a hit area. The hit areas follow the rules of
// targetAt(), so the two must change together. OverlayTargets::gameCovered() looks up "Advert" and
// "GateClose" by these names.
std::vector<OverlayTarget> PlatformOverlays::targets() const {
    std::vector<OverlayTarget> out;
    auto add = [&](std::string name, bool visible, ScreenRect hit) {
        OverlayTarget t{std::move(name), visible, {}};
        if (visible && !hit.empty()) t.hit = hit;
        out.push_back(std::move(t));
    };
    bool gate = gateOpen(), full = full_ != Full::Nothing;
    add("SoundButton", sound_.shown(), sound_.hitArea());
    add("Banner", banner_, full || gate ? ScreenRect{} : bannerRect());
    out.back().visible = banner_;
    add("Advert", full, interactive_ && !gate ? advertCard() : ScreenRect{});
    out.back().visible = full;
    add("AdvertClose", full && closeVisible(), gate ? ScreenRect{} : closeButton());
    out.back().visible = full && closeVisible();
    for (int d = 0; d <= 9; ++d)
        add("GateDigit" + std::to_string(d), gate, digitButton(d));
    add("GateClose", gate, closeButton());
    return out;
}

// The services get no rectangle at all, rather than an empty one, when there is no banner.
void PlatformOverlays::publish() {
    OverlayTargets::of(engine_).targets = targets();
    if (auto* services = engine_.trySystem<AdvertServices>()) {
        ScreenRect b = bannerRect();
        services->setBannerRect(b.empty() ? std::nullopt : std::optional<ScreenRect>(b));
    }
}

// Painted from bottom to top. Buttons and banner use the size of the last layout, the rest the
// list's size, so the two must agree for the picture to match the hit areas.
void PlatformOverlays::draw(DrawList& list) const {
    const float w = float(list.width), h = float(list.height);
    const float unit = std::min(w, h) / 100; // one hundredth of the short side
    const Color ink{0.25f, 0.22f, 0.3f, 1};

    // Under everything else: a full-screen overlay hides it.
    sound_.draw(list);

    if (banner_) {
        ScreenRect b = bannerRect();
        float y = b.y, bh = b.h;
        list.rect(0, y, w, bh, {1.0f, 0.96f, 0.72f, 1});
        // The darker line runs along the edge that faces the game: the lower edge of a top banner,
        // the upper edge of a bottom one.
        list.rect(0, bannerTop_ ? y : y + bh - 2, w, 2, {0.85f, 0.7f, 0.35f, 1});
        list.rect(8, y + 6, bh - 12, bh - 12, {0.55f, 0.8f, 0.95f, 1}, 6);
        list.textCentred("TEST AD - BANNER", w / 2, y + bh / 2, std::min(16.0f, bh * 0.4f), ink);
    }

    if (full_ == Full::Interstitial) {
        list.rect(0, 0, w, h, {0.62f, 0.84f, 0.96f, 1});
        list.rect(w * 0.1f, h * 0.12f, w * 0.8f, h * 0.76f, {1, 1, 1, 0.92f}, 6 * unit);
        list.textCentred("TEST AD", w / 2, h * 0.7f, 12 * unit, {0.9f, 0.3f, 0.45f, 1});
        list.textCentred("INTERSTITIAL - NOT A REAL ADVERT", w / 2, h * 0.55f, 3.5f * unit, ink);
        const Color dots[] = {
            {1, 0.7f, 0.75f, 1}, {1, 0.88f, 0.5f, 1}, {0.6f, 0.9f, 0.7f, 1}, {0.7f, 0.75f, 1, 1}};
        for (int i = 0; i < 4; ++i)
            circle(list, w * (0.35f + 0.1f * float(i)), h * 0.33f, 5 * unit, dots[i]);
        if (closeVisible()) {
            closeSign(list, closeButton());
        } else {
            ScreenRect c = closeButton();
            // Whole seconds still to wait, rounded up: 3 at half a second, 1 at 2.2 seconds.
            int left = int(std::ceil(kCloseButtonSeconds - fullTime_));
            circle(list, c.centreX(), c.centreY(), c.w * 0.25f, {1, 1, 1, 0.6f});
            list.textCentred(std::to_string(std::max(1, left)), c.centreX(), c.centreY(), c.w * 0.2f, ink);
        }
    } else if (full_ == Full::Video) {
        list.rect(0, 0, w, h, {0.16f, 0.15f, 0.22f, 1});
        list.textCentred("TEST VIDEO", w / 2, h * 0.78f, 10 * unit, {1, 0.85f, 0.4f, 1});
        list.textCentred("NOT A REAL ADVERT", w / 2, h * 0.66f, 3.5f * unit, {0.9f, 0.9f, 0.95f, 1});
        // A play sign: a triangle made of a quad with two corners together.
        float cx = w / 2, cy = h * 0.42f, s = 10 * unit;
        circle(list, cx, cy, s * 1.4f, {1, 1, 1, 0.15f});
        QuadCorners tri{{cx - s * 0.5f, cx + s * 0.8f, cx + s * 0.8f, cx - s * 0.5f},
                        {cy - s * 0.8f, cy, cy, cy + s * 0.8f}};
        list.quad(tri, {0.5f, 0.5f, 0.5f, 0.5f, kWhiteTexture}, {1, 1, 1, 0.9f});
        // Held at 1 because the clock runs on while the finished video waits to be closed.
        float done = float(std::min(1.0, fullTime_ / SimulatedAdverts::kVideoSeconds));
        list.rect(w * 0.1f, h * 0.12f, w * 0.8f, 2 * unit, {1, 1, 1, 0.25f}, unit);
        if (done > 0) list.rect(w * 0.1f, h * 0.12f, w * 0.8f * done, 2 * unit, {1, 0.55f, 0.6f, 1}, unit);
        if (closeVisible()) closeSign(list, closeButton());
    }

    if (gateOpen()) {
        const ParentalGate& gate = engine_.app().gate();
        list.rect(0, 0, w, h, {0.1f, 0.08f, 0.15f, 0.75f});
        list.rect(w * 0.08f, h * 0.05f, w * 0.84f, h * 0.9f, {0.98f, 0.96f, 1, 1}, 5 * unit);
        list.textCentred("FOR GROWN-UPS", w / 2, h * 0.88f, 5 * unit, ink);
        list.textCentred(gate.question().text(), w / 2, h * 0.79f, 4.5f * unit, ink);
        // The answer's boxes, filled as the digits are typed.
        float box = 9 * unit, gap = 2 * unit;
        for (int i = 0; i < ParentalGate::kDigits; ++i) {
            // This offset centres a pair of boxes, half a gap either side of the middle; another
            // number of digits needs another offset.
            float x = w / 2 - box - gap / 2 + float(i) * (box + gap), y = h * 0.66f;
            list.rect(x, y, box, box * 1.1f, {0.9f, 0.88f, 0.95f, 1}, 1.5f * unit);
            if (i < int(gate.typed().size()))
                list.textCentred(gate.typed().substr(size_t(i), 1), x + box / 2, y + box * 0.55f, 6 * unit,
                                 ink);
        }
        for (int d = 0; d <= 9; ++d) {
            ScreenRect r = digitButton(d);
            // The key on which the press began stays lit until the release, even if the pointer
            // slides off it.
            bool down = captured_ && pressed_ == Target(Digit0 + d);
            list.rect(r.x, r.y, r.w, r.h, down ? Color{1, 0.72f, 0.55f, 1} : Color{1, 0.86f, 0.68f, 1},
                      r.w * 0.2f);
            list.textCentred(std::to_string(d), r.centreX(), r.centreY(), r.h * 0.45f, ink);
        }
        closeSign(list, closeButton());
    }
}

} // namespace platform::render
