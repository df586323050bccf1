// The random player's choices. Actions are drawn with fixed weights; a drag wanders on its way
// like a child's finger; the scene moves are the controllers' own operations, called as the
// scene's buttons would call them, so the run reaches every scene whatever the random input did.
#include "soak/RandomPlayer.h"

#include "platform/Canvas.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace soak {

using platform::Engine;
using platform::Object;
using platform::Vec3;

namespace {

struct Move {
    const char* type;
    const char* operation;
    int weight;
};

// What each scene's controller offers its buttons (forward first, weighted towards it).
const std::vector<Move>& movesOf(int scene) {
    static const std::vector<std::vector<Move>> table = {
        {{"Script0", "next", 1}},
        {{"Script1", "next", 1}},
        {{"SCript22", "next", 1}},
        {{"Script33", "next", 1}},
        {{"Script4", "next", 1}},
        {{"Script2", "next", 4}, {"Script2", "reply", 1}},
        {{"Script3", "next", 2}, {"Script3", "home", 1}, {"Script3", "reply", 1}, {"Script3", "rate", 1}},
    };
    static const std::vector<Move> none;
    return scene >= 0 && scene < int(table.size()) ? table[size_t(scene)] : none;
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
            if (platform::Canvas* canvas = platform::Canvas::of(o)) spots.push_back(canvas->screenPosition(o));
            else spots.push_back(cam.worldToScreen(o.transform().position()));
        }
    });
    // A finger reaches only what is on the screen.
    std::erase_if(spots, [&](Vec3 s) { return onScreen(engine, s) != s; });
    if (spots.empty()) return anywhere;
    Vec3 s = spots[size_t(uniform() * double(spots.size())) % spots.size()];
    // A finger lands near the middle, not on it.
    return onScreen(engine, {s.x + float(between(-12, 12)), s.y + float(between(-12, 12)), 0});
}

bool RandomPlayer::sceneMove(Engine& engine) {
    const auto& moves = movesOf(engine.sceneIndex());
    int total = 0;
    for (const Move& m : moves)
        total += m.weight;
    if (total == 0) return false;
    int pick = int(uniform() * total);
    const Move* move = &moves.front();
    for (const Move& m : moves)
        if ((pick -= m.weight) < 0) {
            move = &m;
            break;
        }
    platform::Component* controller = nullptr;
    engine.forEachObject([&](const Object& o) {
        if (!controller) controller = o.componentByType(move->type);
    });
    if (!controller) return false; // the controller is not there (yet): plain input instead
    const platform::ComponentType* type = platform::Registry::instance().find(move->type);
    if (!type || !type->operations.count(move->operation)) return false;
    remember(engine, std::string("call ") + move->type + "." + move->operation);
    ++moves_;
    engine.guard([&] { type->operations.at(move->operation)(*controller, std::nullopt); });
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
