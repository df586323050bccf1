// The scene plans: what a child would do in each scene, found by the objects' names. Each plan
// waits for what it needs (an ingredient within reach, a button grown and still), acts with the
// pointer only, checks that the game answered, and ends by pressing the scene's forward button.
#include "autoplay/ScenePlans.h"

#include "autoplay/Autoplay.h"
#include "platform/motion/KeyframeAnimator.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game::autoplay {

namespace {

using platform::Object;
using platform::Vec3;

bool enabled(const Object* o, std::string_view type) {
    const platform::Component* c = o ? o->componentByType(type) : nullptr;
    return c && c->enabled();
}

bool grown(Autoplay& p, std::string_view name, float size = 0.99f) {
    const Object* o = p.object(name);
    return o && o->transform().localScale().x >= size;
}

int childCount(Autoplay& p, std::string_view name) {
    const Object* o = p.object(name);
    return o ? o->transform().childCount() : 0;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Presses the scene's forward button and waits for the next scene (this plan ends with the load).
Play leaveBy(Autoplay& p, std::string button) {
    const int scene = p.engine().sceneIndex();
    co_await p.waitPressable(button);
    p.note("forward from scene " + std::to_string(scene));
    co_await p.click(button);
    auto ready = [&p, scene] { return p.engine().sceneIndex() != scene; };
    co_await p.waitFor(quoted(button) + " to lead to the next scene", ready);
}

// A draggable and a point of its target area.
struct Drop {
    std::string name;
    Vec3 target;
};

bool canPickUp(Autoplay& p, std::string_view name) {
    const Object* o = p.object(name);
    return enabled(o, "Drag") && grown(p, name) && p.reachable(*o);
}

// Picks a draggable up where it stands and drags it to its target; tries again when it was not taken.
Play dragInto(Autoplay& p, Drop drop, double seconds = 0.5) {
    for (int attempt = 1;; ++attempt) {
        auto ready = [&p, &drop] { return canPickUp(p, drop.name); };
        co_await p.waitFor(quoted(drop.name) + " to be there to pick up", ready);
        co_await p.waitPressable(drop.name);
        // Held where the finger lands on it, so that the object itself ends on the target.
        const Object& held = *p.object(drop.name);
        const Vec3 grip = p.pressPointOf(held) - held.transform().position();
        co_await p.press(held.transform().position() + grip);
        co_await p.dragTo(drop.target + grip, seconds);
        co_await p.release();
        for (int i = 0; i < 30 && enabled(p.object(drop.name), "Drag"); ++i)
            co_await nextFrame();
        if (!enabled(p.object(drop.name), "Drag")) co_return;
        if (attempt == 3) p.fail(quoted(drop.name) + " was not taken in three drags");
    }
}

// Drags every one of them in, each as soon as it can be reached, the earlier in the list first
// when several can: the game decides what comes within reach when.
Play dragAllInto(Autoplay& p, std::vector<Drop> drops) {
    while (!drops.empty()) {
        auto next = drops.end();
        auto someReady = [&] {
            next =
                std::find_if(drops.begin(), drops.end(), [&](const Drop& d) { return canPickUp(p, d.name); });
            return next != drops.end();
        };
        std::string names;
        for (const Drop& d : drops)
            names += (names.empty() ? "" : ", ") + quoted(d.name);
        // Out of reach for good: one that the game has handed over but a press cannot reach.
        auto blocked = [&] {
            for (const Drop& d : drops)
                if (enabled(p.object(d.name), "Drag") && grown(p, d.name))
                    if (std::string why = p.unreachable(d.name); !why.empty()) return why;
            return std::string();
        };
        co_await p.waitFor("one of " + names + " to be there to pick up", someReady, blocked);
        Drop drop = *next;
        drops.erase(next);
        co_await dragInto(p, drop);
    }
}

// ---------------------------------------------------------------- 0: title

Play title(Autoplay& p) {
    auto ready = [&p] { return grown(p, "Layer"); };
    co_await p.waitFor("the opening to end", ready);
    co_await leaveBy(p, "Play");
}

// ---------------------------------------------------------------- 1: kitchen

Play stir(Autoplay& p) {
    auto ready = [&p] { return enabled(p.object("Spoon"), "Drag"); };
    co_await p.waitFor("the spoon to slide in", ready);
    co_await p.waitPressable("Spoon");
    co_await p.press(p.pressPointOf(*p.object("Spoon")));
    // Round the bowl inside the spoon's box, so that every frame moves it.
    const Vec3 round[] = {{0.9f, 0.15f}, {-0.65f, -0.55f}, {0.85f, -0.55f}, {-0.6f, 0.15f}};
    const double start = p.engine().time();
    for (int i = 0; enabled(p.object("Spoon"), "Drag"); ++i) {
        if (p.engine().time() - start > 60) p.fail("a minute of stirring did not mix the batter");
        co_await p.dragTo(round[i % 4], 0.4);
    }
    co_await p.release();
}

Play kitchen(Autoplay& p) {
    // Each ingredient into the bowl as it comes within reach (a shelf slides in, the eggs grow);
    // the second egg is taken in its band just above the rim.
    std::vector<Drop> ingredients = {{"Floor", {-0.5f, -0.6f}},  {"Milk", {0.4f, -0.4f}},
                                     {"Baking", {-0.3f, -0.2f}}, {"Salt", {-0.6f, -0.5f}},
                                     {"ButterP", {0.3f, -0.9f}}, {"Chene", {0.6f, -0.4f}},
                                     {"Egg", {-0.4f, -0.8f}},    {"Egg1", {0.6f, 0.1f}}};
    co_await dragAllInto(p, ingredients);
    co_await stir(p);
    co_await leaveBy(p, "Button");
}

// ---------------------------------------------------------------- 2: moulds

Play moulds(Autoplay& p) {
    auto ready = [&p] { return enabled(p.object("Pipe"), "FollowMouse"); };
    co_await p.waitFor("the piping bag to be handed over", ready);
    const char* mould[] = {"GameA", "GameB", "GameC", "GameD"};
    const char* batter[] = {"Liq", "Liq1", "Liq2", "Liq3"};
    for (int sweep = 1;; ++sweep) {
        std::vector<Vec3> empty;
        for (int i = 0; i < 4; ++i)
            if (!grown(p, batter[i], 0.001f))
                if (const Object* m = p.object(mould[i])) empty.push_back(p.worldPointOf(*m));
        if (empty.empty()) break;
        if (sweep > 3) p.fail("three sweeps of the piping bag did not fill every mould");
        co_await p.press(empty[0]);
        co_await p.waitSeconds(0.3);
        for (size_t i = 1; i < empty.size(); ++i) {
            co_await p.dragTo(empty[i], 0.6);
            co_await p.waitSeconds(0.3);
        }
        co_await p.release();
        co_await p.waitSeconds(0.2);
    }
    co_await leaveBy(p, "Button");
}

// ---------------------------------------------------------------- 3: oven

Play oven(Autoplay& p) {
    Drop tray{"#Tray", {-0.47f, 0.3f}};
    co_await dragInto(p, tray, 0.6);
    auto ready = [&p] { return p.object("bgg") != nullptr; };
    co_await p.waitFor("the oven to close on the tray", ready);
    // The timer knob, or the button laid over it.
    co_await p.clickOver("BTSoi");
    co_await leaveBy(p, "Button");
}

// ---------------------------------------------------------------- 4: cupcake choice

Play choice(Autoplay& p) {
    for (const char* button : {"CupcakeButton2", "TopButton1", "CharButton0", "PatternButton2"})
        co_await p.click(button);
    auto ready = [&p] { return grown(p, "Char") && grown(p, "PA"); };
    co_await p.waitFor("the character and the pattern to land", ready);
    co_await leaveBy(p, "Button");
}

// ---------------------------------------------------------------- 5: frosting

// World points of the cover cells still to count, row by row, each row the other way round.
std::vector<Vec3> cellsLeft(Autoplay& p) {
    std::vector<Vec3> cells;
    const Object* container = p.object("ColliderContainer");
    if (!container) return cells;
    for (const Object* c : container->transform().children())
        if (c->activeInHierarchy() && c->tryGet<platform::Collider>()) cells.push_back(p.worldPointOf(*c));
    std::sort(cells.begin(), cells.end(), [](Vec3 a, Vec3 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (size_t row = 0, begin = 0; begin < cells.size(); ++row) {
        size_t end = begin;
        while (end < cells.size() && cells[end].y == cells[begin].y)
            ++end;
        if (row % 2) std::reverse(cells.begin() + long(begin), cells.begin() + long(end));
        begin = end;
    }
    return cells;
}

Play frosting(Autoplay& p) {
    co_await p.click("Cream2");
    auto ready = [&p] { return enabled(p.object("Pipe"), "FollowMouseA"); };
    co_await p.waitFor("the piping bag to be handed over", ready);
    for (int sweep = 1; p.object("ColliderContainer"); ++sweep) {
        std::vector<Vec3> cells = cellsLeft(p);
        if (cells.empty() || sweep > 4) p.fail("piping over every cell did not cover the cupcake");
        co_await p.press(cells[0]);
        for (size_t i = 1; i < cells.size(); ++i)
            co_await p.dragTo(cells[i], 0.12);
        co_await p.release();
        co_await p.waitSeconds(0.1);
    }
    co_await leaveBy(p, "Button");
}

// ---------------------------------------------------------------- 6: decoration and eating

Play decoration(Autoplay& p) {
    auto landed = [&p] {
        const Object* b = p.object("HornBtn");
        const auto* a = b ? b->tryGet<platform::KeyframeAnimator>() : nullptr;
        return a && a->enabled();
    };
    co_await p.waitFor("the cupcake to land", landed);
    const std::pair<const char*, const char*> picks[] = {{"HornBtn", "HornChoice-1"},
                                                         {"CreamBtn", "CreamChoice-2"},
                                                         {"EyeBtn", "EyeChoice-0"},
                                                         {"EarBtn", "EarChoice-3"}};
    for (const auto& [kind, variant] : picks) {
        co_await p.click(kind);
        co_await p.click(variant);
    }
    auto finishShown = [&p] { return grown(p, "Button"); };
    co_await p.waitFor("the finish button", finishShown);
    p.note("finish in scene 6");
    co_await p.click("Button");
    auto endButtonsShown = [&p] { return grown(p, "Rate"); };
    co_await p.waitFor("the end buttons", endButtonsShown);
    const Vec3 bites[] = {{-0.8f, -1.7f}, {0.7f, -1.3f}, {-0.2f, -0.5f},
                          {0.9f, 0.3f},   {-1.0f, 0.6f}, {0.1f, 1.4f}};
    for (Vec3 at : bites) {
        const int before = childCount(p, "Container");
        co_await p.tap(at);
        if (childCount(p, "Container") <= before) p.fail("a tap on the cupcake made no bite");
        co_await p.waitSeconds(0.3);
    }
    co_await p.click("EatAgain");
    auto restored = [&p] { return childCount(p, "Container") == 0; };
    co_await p.waitFor("every bite to go", restored);
    co_await p.tap({0.3f, -1.0f});
    if (childCount(p, "Container") == 0) p.fail("the restored cupcake could not be bitten");
    co_await p.waitSeconds(1);
}

} // namespace

Play planFor(Autoplay& player, int scene) {
    switch (scene) {
    case 0:
        return title(player);
    case 1:
        return kitchen(player);
    case 2:
        return moulds(player);
    case 3:
        return oven(player);
    case 4:
        return choice(player);
    case 5:
        return frosting(player);
    case 6:
        return decoration(player);
    default:
        player.fail("no plan for this scene");
    }
}

} // namespace game::autoplay
