// The advert and parental-gate overlays: when they appear, who gets the pointer, and how they look.
#include "platform/ui/Overlays.h"

#include "platform/services/Ads.h"
#include "platform/core/Engine.h"
#include "platform/services/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::render {

namespace {

constexpr float kFrame = float(Engine::kFrameSeconds);

// A bar from (x0, y0) to (x1, y1), thickness pixels wide.
void bar(DrawList& list, float x0, float y0, float x1, float y1, float thickness, Color color) {
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    QuadCorners c{{x0 - nx, x1 - nx, x1 + nx, x0 + nx}, {y0 - ny, y1 - ny, y1 + ny, y0 + ny}};
    list.quad(c, {0.5f, 0.5f, 0.5f, 0.5f, kWhiteTexture}, color, {len / 2, thickness / 2, thickness / 2});
}

void circle(DrawList& list, float x, float y, float r, Color color) {
    list.rect(x - r, y - r, 2 * r, 2 * r, color, r);
}

// A big friendly X in a white disc: the one sign needed to leave.
void closeSign(DrawList& list, const PlatformOverlays::Circle& c) {
    circle(list, c.x, c.y, c.radius, {1, 1, 1, 0.95f});
    float k = c.radius * 0.42f;
    Color ink{0.25f, 0.22f, 0.3f, 1};
    bar(list, c.x - k, c.y - k, c.x + k, c.y + k, c.radius * 0.22f, ink);
    bar(list, c.x - k, c.y + k, c.x + k, c.y - k, c.radius * 0.22f, ink);
}

// A grown-up's padlock drawn on the hold button.
void padlock(DrawList& list, float x, float y, float size, Color color) {
    float w = size, h = size * 0.75f;
    list.rect(x - w / 2, y - h * 0.75f, w, h, color, size * 0.12f);
    float shackle = size * 0.14f;
    bar(list, x - w * 0.3f, y + h * 0.2f, x - w * 0.3f, y + h * 0.65f, shackle, color);
    bar(list, x + w * 0.3f, y + h * 0.2f, x + w * 0.3f, y + h * 0.65f, shackle, color);
    bar(list, x - w * 0.3f, y + h * 0.65f, x + w * 0.3f, y + h * 0.65f, shackle, color);
}

} // namespace

bool PlatformOverlays::Circle::contains(float px, float py) const {
    float dx = px - x, dy = py - y;
    return radius > 0 && dx * dx + dy * dy <= radius * radius;
}

PlatformOverlays::PlatformOverlays(Engine& engine, bool interactive,
                                   std::function<void(const std::string&)> launch)
    : engine_(engine), interactive_(interactive), launch_(std::move(launch)) {
    engine_.app().setLinkOpener([this](const std::string& url) { openGate(url); });
    engine_.app().setGate([this](std::function<void()> onPassed) { openGate("", std::move(onPassed)); });
}

PlatformOverlays::~PlatformOverlays() {
    engine_.app().setLinkOpener(nullptr);
    engine_.app().setGate(nullptr);
}

SimulatedAdverts* PlatformOverlays::adverts() const {
    auto* services = engine_.trySystem<AdvertServices>();
    return services ? services->simulated() : nullptr;
}

void PlatformOverlays::openGate(const std::string& url, std::function<void()> onPassed) {
    if (!onPassed)
        onPassed = [this, url] {
            if (launch_) launch_(url);
        };
    if (!interactive_) return onPassed();
    pendingLink_ = url;
    pendingPass_ = std::move(onPassed);
    gateHeld_ = 0;
}

bool PlatformOverlays::blocking() const {
    return interactive_ && (gateShown_ || full_ != Full::Nothing);
}

bool PlatformOverlays::closeVisible() const {
    if (gateShown_) return true;
    if (full_ == Full::Interstitial) return fullTime_ >= kCloseButtonSeconds;
    if (full_ == Full::Video) return fullTime_ >= SimulatedAdverts::kVideoSeconds;
    return false;
}

PlatformOverlays::Circle PlatformOverlays::closeButton() const {
    float r = std::max(30.0f, float(std::min(width_, height_)) * 0.065f);
    return {float(width_) - 1.5f * r, float(height_) - 1.5f * r, r};
}

PlatformOverlays::Circle PlatformOverlays::gateButton() const {
    return {float(width_) / 2, float(height_) * 0.45f, float(std::min(width_, height_)) * 0.14f};
}

float PlatformOverlays::bannerHeight() const {
    if (!banner_) return 0;
    return height_ <= 400 ? 32.0f : height_ <= 720 ? 50.0f : 90.0f;
}

float PlatformOverlays::bannerY() const {
    return bannerTop_ ? float(height_) - bannerMargin_ - bannerHeight() : bannerMargin_;
}

Input PlatformOverlays::update(const Input& player, int screenWidth, int screenHeight) {
    width_ = std::max(1, screenWidth);
    height_ = std::max(1, screenHeight);
    SimulatedAdverts* sim = adverts();
    if (sim && interactive_) sim->setAutoClose(0);

    // Nothing new covers the game while the pointer is held.
    bool free = !player.held;
    Full wanted = Full::Nothing;
    if (sim && sim->showing() == SimulatedAdverts::Showing::Interstitial) wanted = Full::Interstitial;
    if (sim && sim->showing() == SimulatedAdverts::Showing::Video) wanted = Full::Video;
    if (wanted == Full::Nothing) {
        full_ = Full::Nothing;
    } else if (wanted != full_ && free) {
        full_ = wanted;
        fullTime_ = 0;
    }
    if (full_ != Full::Nothing) fullTime_ += kFrame;
    if (!sim || !sim->bannerVisible()) {
        banner_ = false;
    } else if (free) {
        banner_ = true;
        bannerTop_ = sim->bannerPosition() == BannerPosition::TopCentre;
        bannerMargin_ = sim->bannerMargin();
    }
    if (pendingPass_ && free) gateShown_ = true;

    bool held = player.held, backDown = player.backHeld;
    if (interactive_) {
        bool block = blocking();
        if (player.pressed) {
            bool onBanner = banner_ && player.y >= bannerY() && player.y <= bannerY() + bannerHeight();
            if (block || onBanner) {
                captured_ = true;
                if (block) press(player.x, player.y);
            }
        }
        if (captured_) {
            if (gateHolding_ && player.held) {
                if (gateShown_ && gateButton().contains(player.x, player.y)) {
                    gateHeld_ += kFrame;
                    if (gateHeld_ >= kGateHoldSeconds - 1e-6) {
                        auto passed = std::move(pendingPass_);
                        pendingPass_ = nullptr;
                        pendingLink_.clear();
                        gateShown_ = gateHolding_ = false;
                        gateHeld_ = 0;
                        passed();
                    }
                } else {
                    gateHolding_ = false; // slid off: start again
                    gateHeld_ = 0;
                }
            }
            if (!player.held) {
                release(player.x, player.y);
                captured_ = false;
            }
            held = false;
        }
        if (blocking()) {
            if (player.backPressed) back();
            backDown = false;
        }
    }
    game_ = game_.next(held, backDown);
    game_.x = player.x;
    game_.y = player.y;
    return game_;
}

void PlatformOverlays::press(float x, float y) {
    if (closeVisible() && closeButton().contains(x, y)) {
        closePressed_ = true;
    } else if (gateShown_ && gateButton().contains(x, y)) {
        gateHolding_ = true;
        gateHeld_ = 0;
    }
}

void PlatformOverlays::release(float x, float y) {
    if (closePressed_ && closeButton().contains(x, y)) {
        if (gateShown_) {
            gateShown_ = false;
            pendingLink_.clear();
            pendingPass_ = nullptr;
        } else if (SimulatedAdverts* sim = adverts()) {
            sim->closeAdvert();
            full_ = Full::Nothing;
        }
    }
    closePressed_ = gateHolding_ = false;
    gateHeld_ = 0;
}

void PlatformOverlays::back() {
    if (gateShown_) {
        gateShown_ = false;
        pendingLink_.clear();
        pendingPass_ = nullptr;
    } else if (closeVisible()) {
        if (SimulatedAdverts* sim = adverts()) sim->closeAdvert();
        full_ = Full::Nothing;
    }
    closePressed_ = gateHolding_ = false;
    gateHeld_ = 0;
}

void PlatformOverlays::draw(DrawList& list) const {
    const float w = float(list.width), h = float(list.height);
    const float unit = std::min(w, h) / 100; // one hundredth of the short side
    const Color ink{0.25f, 0.22f, 0.3f, 1};

    if (banner_) {
        float y = bannerY(), bh = bannerHeight();
        list.rect(0, y, w, bh, {1.0f, 0.96f, 0.72f, 1});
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
            Circle c = closeButton();
            int left = int(std::ceil(kCloseButtonSeconds - fullTime_));
            circle(list, c.x, c.y, c.radius * 0.6f, {1, 1, 1, 0.6f});
            list.textCentred(std::to_string(std::max(1, left)), c.x, c.y, c.radius * 0.5f, ink);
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
        float done = float(std::min(1.0, fullTime_ / SimulatedAdverts::kVideoSeconds));
        list.rect(w * 0.1f, h * 0.12f, w * 0.8f, 2 * unit, {1, 1, 1, 0.25f}, unit);
        if (done > 0) list.rect(w * 0.1f, h * 0.12f, w * 0.8f * done, 2 * unit, {1, 0.55f, 0.6f, 1}, unit);
        if (closeVisible()) closeSign(list, closeButton());
    }

    if (gateShown_) {
        list.rect(0, 0, w, h, {0.1f, 0.08f, 0.15f, 0.7f});
        list.rect(w * 0.2f, h * 0.12f, w * 0.6f, h * 0.76f, {0.98f, 0.96f, 1, 1}, 5 * unit);
        list.textCentred("FOR GROWN-UPS", w / 2, h * 0.8f, 5 * unit, ink);
        list.textCentred(pendingLink_.empty() ? "HOLD THE BUTTON FOR 3 SECONDS TO GO ON"
                                              : "HOLD THE BUTTON FOR 3 SECONDS TO OPEN THE LINK",
                         w / 2, h * 0.71f, 2.2f * unit, ink);
        Circle b = gateButton();
        float progress = float(std::min(1.0, gateHeld_ / kGateHoldSeconds));
        circle(list, b.x, b.y, b.radius,
               gateHolding_ ? Color{1, 0.72f, 0.55f, 1} : Color{1, 0.82f, 0.62f, 1});
        padlock(list, b.x, b.y, b.radius * 0.8f, {0.45f, 0.32f, 0.3f, 1});
        float barW = w * 0.4f, barY = b.y - b.radius - 6 * unit;
        list.rect(w / 2 - barW / 2, barY, barW, 3 * unit, {0.85f, 0.83f, 0.9f, 1}, 1.5f * unit);
        if (progress > 0)
            list.rect(w / 2 - barW / 2, barY, barW * progress, 3 * unit, {0.45f, 0.78f, 0.55f, 1},
                      1.5f * unit);
        closeSign(list, closeButton());
    }
}

} // namespace platform::render
