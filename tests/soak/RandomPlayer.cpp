// The random player's choices. Actions are drawn with fixed weights; a drag wanders on its way
// like a child's finger; a scene move fires one of the scene's own buttons that lead on, so the
// run reaches every scene whatever the random input did.
#include "soak/RandomPlayer.h"

#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace soak {

using platform::Engine;
using platform::Object;
using platform::Vec3;

namespace {

// The operations that lead out of a scene, and how often a move picks each.
int moveWeight(const std::string& operation) {
    if (operation == "next") return 4;
    if (operation == "reply" || operation == "home") return 1;
    return 0;
}

Vec3 onScreen(const Engine& engine, Vec3 p) {
    float w = float(engine.camera().screenWidth()), h = float(engine.camera().screenHeight());
    return {std::clamp(p.x, 0.0f, w - 1), std::clamp(p.y, 0.0f, h - 1), 0};
}

std::string point(Vec3 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)", p.x, p.y);
    return text;
}

} // namespace

RandomPlayer::RandomPlayer(Settings settings) : settings_(settings), rng_(settings.seed) {}

long RandomPlayer::frames(double seconds) {
    return std::max(1L, std::lround(seconds / Engine::kFrameSeconds));
}

void RandomPlayer::remember(Engine& engine, std::string what) {
    char head[48];
    std::snprintf(head, sizeof head, "frame %llu scene %d: ", static_cast<unsigned long long>(engine.frame()),
                  engine.sceneIndex());
    recent_.push_back(head + what);
    if (recent_.size() > 12) recent_.erase(recent_.begin());
}

// A screen point: half the time where something can be pressed, otherwise anywhere on screen.
Vec3 RandomPlayer::target(Engine& engine) {
    const auto& cam = engine.camera();
    Vec3 anywhere{float(between(0, cam.screenWidth())), float(between(0, cam.screenHeight())), 0};
    if (uniform() < 0.5) return anywhere;
    std::vector<Vec3> spots;
    engine.forEachObject([&](const Object& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* c = o.tryGet<platform::Collider>(); c && c->enabled()) {
            Vec3 s = cam.worldToScreen(o.transform().position());
            spots.push_back({s.x, s.y, 0});
        } else if (o.componentByType("Button")) {
            if (platform::Canvas* canvas = platform::Canvas::of(o))
                spots.push_back(canvas->screenPosition(o));
            else
                spots.push_back(cam.worldToScreen(o.transform().position()));
        }
    });
    // A finger reaches only what is on the screen.
    std::erase_if(spots, [&](Vec3 s) { return onScreen(engine, s) != s; });
    if (spots.empty()) return anywhere;
    Vec3 s = spots[size_t(uniform() * double(spots.size())) % spots.size()];
    // A finger lands near the middle, not on it.
    return onScreen(engine, {s.x + float(between(-12, 12)), s.y + float(between(-12, 12)), 0});
}

// Fires a button that leads out of the scene, as a press on it would, even while it is still
// hidden (a grown-in forward button): random input alone seldom finishes a task.
bool RandomPlayer::sceneMove(Engine& engine) {
    std::vector<std::pair<platform::Button*, int>> buttons;
    int total = 0;
    engine.forEachObject([&](Object& o) {
        auto* b = o.tryGet<platform::Button>();
        if (!b || !b->enabled() || !o.activeInHierarchy()) return;
        int weight = 0;
        for (const platform::OperationCall& call : b->bindings)
            weight = std::max(weight, moveWeight(call.operation));
        if (weight > 0) buttons.push_back({b, weight}), total += weight;
    });
    if (total == 0) return false;
    int pick = int(uniform() * total);
    platform::Button* chosen = buttons.front().first;
    for (auto& [b, weight] : buttons)
        if ((pick -= weight) < 0) {
            chosen = b;
            break;
        }
    std::string what = "fire \"" + chosen->object().path() + "\"";
    for (const platform::OperationCall& call : chosen->bindings)
        what += " " + call.type + "." + call.operation;
    remember(engine, what);
    ++moves_;
    chosen->fire();
    return true;
}

void RandomPlayer::chooseAction(Engine& engine) {
    frame_ = 0;
    double r = uniform();
    if (r < 0.16) {
        kind_ = Kind::Idle, length_ = frames(between(0.05, 2.0));
        return;
    }
    from_ = target(engine);
    if (r < 0.46) {
        kind_ = Kind::Tap, length_ = 2;
        remember(engine, "tap " + point(from_));
    } else if (r < 0.76) {
        kind_ = Kind::Drag, length_ = frames(between(0.1, 3.0)) + 1;
        to_ = uniform() < 0.5 ? target(engine)
                              : Vec3{float(between(0, engine.camera().screenWidth())),
                                     float(between(0, engine.camera().screenHeight())), 0};
        remember(engine, "drag " + point(from_) + " -> " + point(to_));
    } else if (r < 0.90) {
        kind_ = Kind::Hold, length_ = frames(between(0.1, 4.0)) + 1;
        remember(engine, "hold " + point(from_));
    } else if (r < 0.96) {
        kind_ = Kind::Mash, taps_ = 2 + int(uniform() * 6), length_ = 2 * taps_;
        remember(engine, "mash " + point(from_));
    } else if (r < 0.992) {
        kind_ = Kind::Back, length_ = 2;
        remember(engine, "key back");
    } else {
        kind_ = Kind::HoldBack, length_ = frames(between(0.05, 1.5)) + 1;
        remember(engine, "hold back");
    }
}

bool RandomPlayer::nextFrame(Engine& engine, platform::Input& input) {
    if (engine.sceneIndex() != scene_) {
        scene_ = engine.sceneIndex();
        sceneSince_ = engine.time();
        moveAfter_ = between(0.3, 1.0) * settings_.sceneMoveSeconds;
    }
    if (frame_ >= length_) {
        // A scene move is one frame of its own, with the pointer and key up.
        if (engine.time() - sceneSince_ > moveAfter_ && !held_ && !back_) {
            sceneSince_ = engine.time();
            if (sceneMove(engine)) {
                input = last_ = last_.next(false, false);
                return true;
            }
        }
        chooseAction(engine);
    }
    float x = from_.x, y = from_.y;
    bool held = false, back = false;
    switch (kind_) {
    case Kind::Idle:
        x = last_.x, y = last_.y;
        break;
    case Kind::Tap:
        held = frame_ == 0;
        break;
    case Kind::Mash:
        held = frame_ % 2 == 0;
        break;
    case Kind::Hold:
        held = frame_ < length_ - 1;
        break;
    case Kind::Drag: {
        // Straight from A to B with a wobble, then released at B.
        double f = std::min(1.0, double(frame_) / double(length_ - 1));
        double wobble = std::sin(f * 9.0) * 6.0;
        x = float(from_.x + (to_.x - from_.x) * f + wobble);
        y = float(from_.y + (to_.y - from_.y) * f - wobble);
        held = frame_ < length_ - 1;
        break;
    }
    case Kind::Back:
        back = frame_ == 0, x = last_.x, y = last_.y;
        break;
    case Kind::HoldBack:
        back = frame_ < length_ - 1, x = last_.x, y = last_.y;
        break;
    }
    ++frame_;
    held_ = held, back_ = back;
    platform::Input next = last_.next(held, back);
    Vec3 at = onScreen(engine, {x, y, 0});
    next.x = at.x, next.y = at.y;
    input = last_ = next;
    return true;
}

} // namespace soak
