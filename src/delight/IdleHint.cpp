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
#include "platform/ui/OverlayTargets.h"
#include "toppings/ToppingScriptA.h"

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
    // Input, the scene's own pointing hand, or an advert or the gate over the game: the hand hides,
    // and the quiet time starts again from when they are gone.
    const auto* overlays = e.trySystem<platform::OverlayTargets>();
    if (in.pressed || in.held || in.released || sceneHandShown() || (overlays && overlays->gameCovered())) {
        quietSince_ = e.time();
        if (showing_) show(false);
        return;
    }
    if (!showing_ && e.time() - quietSince_ >= idleSeconds - 1e-9 && nextStep()) {
        show(true);
        gesture();
    }
}

bool IdleHint::sceneHandShown() const {
    platform::ObjectRef hand = engine().find("hand");
    return hand && shown(*hand);
}

void IdleHint::show(bool on) {
    showing_ = on;
    if (!on) ++cycle_;
    object().get<platform::Sprite>().color.a = on ? 1.0f : 0.0f;
}

void IdleHint::gesture() {
    std::optional<Step> step = nextStep();
    std::optional<platform::Vec3> from = step ? screenPointOf(step->from) : std::nullopt;
    if (!from) return show(false);
    std::optional<platform::Vec3> to = step->to.empty() ? std::nullopt : screenPointOf(step->to);
    auto self = this->self<IdleHint>();
    const int cycle = cycle_;
    auto again = [self, cycle] {
        if (self->isLive() && self->showing_ && self->cycle_ == cycle) self->gesture();
    };
    // The hand hangs below what it points at; where it would run off the foot of the play area (a
    // button in a bottom corner, or over the banner), it turns over and points down from above.
    const bool over = hangsOff(*from) || (to && hangsOff(*to));
    platform::Transform& t = object().transform();
    t.setEuler({0, 0, over ? 180.0f : 0.0f});
    t.setPosition(handAt(*from, over));
    if (to) {
        tw::move(object(), handAt(*to, over), 1.2,
                 {.delay = 0.3, .ease = platform::Ease::InOutSine, .onComplete = again});
        return;
    }
    tw::punchScale(object(), {-0.2f, -0.2f, 0}, 0.5, 2, 0.5f, {.delay = 0.3});
    tw::scale(object(), t.localScale(), 0, {.delay = 1.2, .onComplete = again});
}

std::optional<platform::Vec3> IdleHint::screenPointOf(const std::string& name) const {
    platform::Engine& e = engine();
    platform::ObjectRef o = e.find(name);
    if (!o) return std::nullopt;
    const platform::Canvas* there = platform::Canvas::of(*o);
    return there ? there->screenPosition(*o) : e.camera().worldToScreen(o->transform().position());
}

platform::Vec3 IdleHint::fingertip(bool over) const {
    return kFingertip * ((over ? -1.0f : 1.0f) / engine().camera().unitsPerPixel());
}

bool IdleHint::hangsOff(platform::Vec3 screen) const {
    const platform::Camera& camera = engine().camera();
    const platform::Canvas* own = platform::Canvas::of(object());
    const float pixelsPerUnit = own ? own->scale() : 1 / camera.unitsPerPixel();
    const float halfHeight = object().get<platform::Sprite>().drawSize().y * pixelsPerUnit / 2;
    return (screen + fingertip(false)).y - halfHeight < camera.playArea().y;
}

platform::Vec3 IdleHint::handAt(platform::Vec3 screen, bool over) const {
    screen = screen + fingertip(over);
    // The hand lies on a canvas of its own, drawn over every other, so it shows over the overlay's
    // buttons too; without one it lies in the world.
    const platform::Camera& camera = engine().camera();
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

namespace {

// What the rows of the step table ask of the scene as it stands.
struct Now {
    platform::Engine& engine;
    const GameManager& game;
};

// One row: in `scene`, while `holds` (always when null), the step is to press `from`, or to drag
// it to `to`. The first row that holds and whose `from` can be pressed wins; a row marked `anywhere`
// needs no press on `from` (the piping bag follows a press anywhere on the screen).
struct Row {
    int scene;
    bool (*holds)(const Now&);
    const char* from;
    const char* to = "";
    bool anywhere = false;
};

// The mould has its box on and its batter not yet shown, and the bag is there to fill it.
template <int N> bool mouldEmpty(const Now& now) {
    constexpr const char* kMoulds[]{"GameA", "GameB", "GameC", "GameD"};
    constexpr const char* kBatter[]{"Liq", "Liq1", "Liq2", "Liq3"};
    platform::Engine& e = now.engine;
    platform::ObjectRef m = e.find(kMoulds[N]), b = e.find(kBatter[N]);
    auto* box = m ? m->tryGet<platform::Collider>() : nullptr;
    return box && box->enabled() && b && b->transform().localScale().x == 0 && e.find("Pipe");
}

// The choice scene's choices in order (cupcake, top, face, pattern): the first one not yet made,
// 4 when all are.
int firstUnchosen(const Now& now) {
    bool cupcake = false;
    if (platform::ObjectRef parent = now.engine.find("ToppingParent"))
        for (const platform::Object* c : parent->transform().children())
            cupcake = cupcake || c->name().starts_with("Cupcake");
    const GameManager& g = now.game;
    if (!cupcake) return 0;
    if (g.chosenTop < 0) return 1;
    if (g.chosenFace < 0) return 2;
    if (g.chosenPattern < 0) return 3;
    return 4;
}
template <int N> bool nextChoice(const Now& now) {
    return firstUnchosen(now) == N;
}

// The decoration scene's kinds (1 horns, 2 cream, 3 eyes, 4 ears): the first one not yet landed,
// 5 when all have; 0 once the finish is pressed (its button gone) or without the topping component.
int firstUnlanded(const Now& now) {
    platform::ObjectRef toppings = now.engine.find("Toppings");
    auto* a = toppings ? toppings->tryGet<ToppingScriptA>() : nullptr;
    if (!a || !now.engine.find("Button")) return 0;
    int k = 1;
    while (k <= 4 && a->landed(k))
        ++k;
    return k;
}
template <int K> bool nextKind(const Now& now) {
    return firstUnlanded(now) == K;
}

bool firstBite(const Now& now) {
    platform::Engine& e = now.engine;
    platform::ObjectRef bites = e.find("Container"), bg = e.find("Bg");
    return firstUnlanded(now) == 0 && bites && bites->transform().childCount() == 0 && bg &&
           bg->tryGet<EatScript>() && e.find("CupCake");
}

bool frosting(const Now& now) {
    platform::Engine& e = now.engine;
    return e.find("Pipe") && e.find("CupCake1") && e.find("ColliderContainer");
}

// Each scene's steps, the forward button first wherever it may already wait.
constexpr Row kSteps[]{
    {0, nullptr, "Play"},

    {1, nullptr, "Button"},
    {1, [](const Now& n) { return !n.game.A; }, "Milk", "Bowl"},
    {1, [](const Now& n) { return !n.game.B; }, "Baking", "Bowl"},
    {1, [](const Now& n) { return !n.game.C; }, "Floor", "Bowl"},
    {1, [](const Now& n) { return !n.game.E; }, "Salt", "Bowl"},
    {1, [](const Now& n) { return !n.game.F; }, "Chene", "Bowl"},
    {1, [](const Now& n) { return !n.game.D; }, "ButterP", "Bowl"},
    {1, [](const Now& n) { return !n.game.EggA; }, "Egg", "Bowl"},
    {1, [](const Now& n) { return !n.game.EggB; }, "Egg1", "Bowl"},
    {1, nullptr, "Spoon", "Bowl"},

    {2, nullptr, "Button"},
    {2, mouldEmpty<0>, "PipeArt", "GameA", true},
    {2, mouldEmpty<1>, "PipeArt", "GameB", true},
    {2, mouldEmpty<2>, "PipeArt", "GameC", true},
    {2, mouldEmpty<3>, "PipeArt", "GameD", true},

    {3, nullptr, "Button"},
    {3, nullptr, "Mould", "Oven"},
    {3, nullptr, "Btn"},

    {4, nextChoice<0>, "CupcakeButton0"},
    {4, nextChoice<1>, "TopButton0"},
    {4, nextChoice<2>, "CharButton0"},
    {4, nextChoice<3>, "PatternButton0"},
    {4, nextChoice<4>, "Button"},

    {5, nullptr, "Button"},
    {5, nullptr, "Cream1"},
    {5, frosting, "Pipe", "CupCake1", true},

    // A kind's panel open: its first variant; closed: the kind's button.
    {6, nextKind<1>, "HornChoice-0"},
    {6, nextKind<1>, "HornBtn"},
    {6, nextKind<2>, "CreamChoice-0"},
    {6, nextKind<2>, "CreamBtn"},
    {6, nextKind<3>, "EyeChoice-0"},
    {6, nextKind<3>, "EyeBtn"},
    {6, nextKind<4>, "EarChoice-0"},
    {6, nextKind<4>, "EarBtn"},
    {6, nextKind<5>, "Button"},
    {6, firstBite, "CupCake", "", true},
};

} // namespace

std::optional<IdleHint::Step> IdleHint::nextStep() const {
    const Now now{engine(), GameManager::Instance()};
    const int scene = now.engine.sceneIndex();
    for (const Row& row : kSteps)
        if (row.scene == scene && (!row.holds || row.holds(now)) && (row.anywhere || pressable(row.from)))
            return Step{row.from, row.to};
    return std::nullopt;
}

} // namespace game
