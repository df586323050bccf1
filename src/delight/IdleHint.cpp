// The idle timer, each scene's next step, and the hand's gesture.
#include "delight/IdleHint.h"

#include "core/GameManager.h"
#include "delight/Reaction.h"
#include "eating/EatScript.h"
#include "platform/core/Engine.h"
#include "platform/media/Sprite.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "toppings/ToppingScriptA.h"

#include <array>

namespace game {

namespace tw = platform::tween;

namespace {

// The fingertip of the hand picture lies up and to the left of its centre.
constexpr platform::Vec3 kFingertip{0.25f, -0.55f, 0};

bool shown(const platform::Object& o) {
    for (const platform::Transform* t = &o.transform(); t;
         t = t->parent() ? &t->parent()->transform() : nullptr)
        if (t->localScale().x == 0 || t->localScale().y == 0) return false;
    return true;
}

} // namespace

void IdleHint::onActivate() {
    quietSince_ = engine().time();
    show(false);
}

void IdleHint::onFrame() {
    platform::Engine& e = engine();
    const platform::Input& in = e.input();
    if (in.pressed || in.held || in.released) {
        quietSince_ = e.time();
        if (showing_) show(false);
        return;
    }
    if (!showing_ && e.time() - quietSince_ >= idleSeconds - 1e-9 && nextStep()) {
        show(true);
        gesture();
    }
}

void IdleHint::show(bool on) {
    showing_ = on;
    if (!on) ++cycle_;
    object().get<platform::Sprite>().color.a = on ? 1.0f : 0.0f;
}

void IdleHint::gesture() {
    std::optional<Step> step = nextStep();
    std::optional<platform::Vec3> from = step ? pointAt(step->from) : std::nullopt;
    if (!from) return show(false);
    auto self = this->self<IdleHint>();
    const int cycle = cycle_;
    auto again = [self, cycle] {
        if (self->isLive() && self->showing_ && self->cycle_ == cycle) self->gesture();
    };
    platform::Transform& t = object().transform();
    t.setPosition(*from);
    if (std::optional<platform::Vec3> to = step->to.empty() ? std::nullopt : pointAt(step->to)) {
        tw::move(object(), *to, 1.2, {.delay = 0.3, .ease = platform::Ease::InOutSine, .onComplete = again});
        return;
    }
    tw::punchScale(object(), {-0.2f, -0.2f, 0}, 0.5, 2, 0.5f, {.delay = 0.3});
    tw::scale(object(), t.localScale(), 0, {.delay = 1.2, .onComplete = again});
}

std::optional<platform::Vec3> IdleHint::pointAt(const std::string& name) const {
    platform::Engine& e = engine();
    platform::ObjectRef o = e.find(name);
    if (!o) return std::nullopt;
    const platform::Camera& camera = e.camera();
    const platform::Canvas* there = platform::Canvas::of(*o);
    platform::Vec3 screen =
        there ? there->screenPosition(*o) : camera.worldToScreen(o->transform().position());
    screen = screen + kFingertip * (1 / camera.unitsPerPixel());
    // The hand lies on a canvas of its own, drawn over every other, so it shows over the overlay's
    // buttons too; without one it lies in the world.
    const float z = object().transform().position().z;
    const platform::Canvas* own = platform::Canvas::of(object());
    platform::Vec3 at = own ? own->toCanvas(screen) : camera.screenToWorld(screen);
    return platform::Vec3{at.x, at.y, z};
}

// Active, shown, on screen, with an enabled component that takes presses and, if it has a box,
// an enabled box.
bool IdleHint::pressable(const std::string& name) const {
    platform::Engine& e = engine();
    platform::ObjectRef ref = e.find(name);
    if (!ref || !shown(*ref)) return false;
    bool takes = false, boxOff = false;
    for (const auto& c : ref->components()) {
        if (!c->isLive()) continue;
        if (auto* box = dynamic_cast<platform::Collider*>(c.get()))
            boxOff = boxOff || !box->enabled();
        else if (c->enabled() && c->takesPresses() && !dynamic_cast<Reaction*>(c.get()))
            takes = true;
    }
    if (!takes || boxOff) return false;
    platform::Vec3 s = e.camera().worldToScreen(ref->transform().position());
    if (const platform::Canvas* canvas = platform::Canvas::of(*ref)) s = canvas->screenPosition(*ref);
    return s.x >= 0 && s.y >= 0 && s.x <= float(e.camera().screenWidth()) &&
           s.y <= float(e.camera().screenHeight());
}

std::optional<IdleHint::Step> IdleHint::nextStep() const {
    platform::Engine& e = engine();
    const GameManager& g = GameManager::Instance();
    auto press = [&](const char* name) -> std::optional<Step> {
        if (pressable(name)) return Step{name, ""};
        return std::nullopt;
    };
    auto drag = [&](const char* name, const char* to) -> std::optional<Step> {
        if (pressable(name)) return Step{name, to};
        return std::nullopt;
    };
    switch (e.sceneIndex()) {
    case 0:
        return press("Play");
    case 1: {
        if (auto s = press("Button")) return s;
        const std::array<std::pair<bool, const char*>, 8> items = {{{g.A, "Milk"},
                                                                    {g.B, "Baking"},
                                                                    {g.C, "Floor"},
                                                                    {g.E, "Salt"},
                                                                    {g.F, "Chene"},
                                                                    {g.D, "ButterP"},
                                                                    {g.EggA, "Egg"},
                                                                    {g.EggB, "Egg1"}}};
        for (const auto& [done, name] : items)
            if (!done)
                if (auto s = drag(name, "Bowl")) return s;
        return drag("Spoon", "Bowl");
    }
    case 2: {
        if (auto s = press("Button")) return s;
        const std::array<std::pair<const char*, const char*>, 4> moulds = {
            {{"GameA", "Liq"}, {"GameB", "Liq1"}, {"GameC", "Liq2"}, {"GameD", "Liq3"}}};
        for (const auto& [mould, batter] : moulds) {
            platform::ObjectRef m = e.find(mould), b = e.find(batter);
            auto* box = m ? m->tryGet<platform::Collider>() : nullptr;
            if (box && box->enabled() && b && b->transform().localScale().x == 0 && e.find("Pipe"))
                return Step{"PipeArt", mould};
        }
        return std::nullopt;
    }
    case 3:
        if (auto s = press("Button")) return s;
        if (auto s = drag("Mould", "Oven")) return s;
        return press("Btn");
    case 4: {
        platform::ObjectRef parent = e.find("ToppingParent");
        bool cupcake = false;
        if (parent)
            for (const platform::Object* c : parent->transform().children())
                cupcake = cupcake || c->name().starts_with("Cupcake");
        if (!cupcake) return press("CupcakeButton0");
        if (g.chosenTop < 0) return press("TopButton0");
        if (g.chosenFace < 0) return press("CharButton0");
        if (g.chosenPattern < 0) return press("PatternButton0");
        return press("Button");
    }
    case 5: {
        if (auto s = press("Button")) return s;
        if (auto s = press("Cream1")) return s;
        platform::ObjectRef pipe = e.find("Pipe");
        if (pipe && e.find("CupCake1") && e.find("ColliderContainer")) return Step{"Pipe", "CupCake1"};
        return std::nullopt;
    }
    case 6: {
        platform::ObjectRef toppings = e.find("Toppings");
        auto* a = toppings ? toppings->tryGet<ToppingScriptA>() : nullptr;
        if (a && e.find("Button")) {
            const std::array<std::pair<const char*, const char*>, 4> kinds = {{{"HornBtn", "HornChoice-0"},
                                                                               {"CreamBtn", "CreamChoice-0"},
                                                                               {"EyeBtn", "EyeChoice-0"},
                                                                               {"EarBtn", "EarChoice-0"}}};
            for (int k = 1; k <= 4; ++k)
                if (!a->landed(k)) {
                    if (auto s = press(kinds[size_t(k - 1)].second)) return s;
                    return press(kinds[size_t(k - 1)].first);
                }
            return press("Button");
        }
        platform::ObjectRef bites = e.find("Container");
        platform::ObjectRef bg = e.find("Bg");
        if (bites && bites->transform().childCount() == 0 && bg && bg->tryGet<EatScript>() &&
            e.find("CupCake"))
            return Step{"CupCake", ""};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace game
