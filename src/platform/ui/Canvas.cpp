// Canvas-to-screen mapping and the overlay's button hit test.
#include "platform/ui/Canvas.h"

#include "platform/core/Registry.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

float Canvas::scale() const {
    // Matched to the height, as the camera is; a screen narrower than the reference shrinks the
    // overlay to its width so that buttons near the sides stay on screen.
    const ScreenRect& area = engine().camera().playArea();
    return std::min(area.h / referenceHeight, area.w / referenceWidth);
}

Vec3 Canvas::toScreen(Vec3 p) const {
    const ScreenRect& area = engine().camera().playArea();
    float s = scale();
    return {area.centreX() + p.x * s, area.centreY() + p.y * s, p.z};
}

Vec3 Canvas::toCanvas(Vec3 p) const {
    const ScreenRect& area = engine().camera().playArea();
    float s = scale();
    return {(p.x - area.centreX()) / s, (p.y - area.centreY()) / s, p.z};
}

Mat4 Canvas::canvasMatrix(const Object& descendant) const {
    const Object* root = &object();
    Mat4 m;
    for (const Object* o = &descendant; o && o != root; o = o->transform().parent()) {
        const Transform& t = o->transform();
        m = Mat4::trs(t.localPosition(), Quat::fromEuler(t.localEuler()), t.localScale()) * m;
    }
    return m;
}

Vec3 Canvas::canvasPoint(const Object& descendant) const {
    return canvasMatrix(descendant).point({0, 0, 0});
}

Canvas* Canvas::of(const Object& o) {
    for (const Object* at = &o; at; at = at->transform().parent())
        if (Canvas* c = at->tryGet<Canvas>()) return c;
    return nullptr;
}

void Canvas::onActivate() {
    engine().system<Overlay>().add(*this);
}

namespace {

void readPositive(float& out, const nlohmann::json& j) {
    float v = 0;
    readValue(j, v);
    if (!(v > 0)) throw ContentError("must be above 0");
    out = v;
}

// True when the canvas point lies in the button's area, as placed (moved, turned, scaled) on the
// canvas. A button scaled to nothing covers nothing.
bool covers(const Button& b, const Mat4& placed, Vec3 p) {
    Vec3 ax = placed.column(0), ay = placed.column(1), at = placed.column(3);
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::fabs(det) < 1e-12f) return false;
    float dx = p.x - at.x, dy = p.y - at.y;
    float u = (dx * ay.y - ay.x * dy) / det;
    float v = (ax.x * dy - dx * ax.y) / det;
    return std::fabs(u) <= b.size.x / 2 && std::fabs(v) <= b.size.y / 2;
}

struct Search {
    Vec3 point; // in canvas units
    const Canvas* canvas = nullptr;
    Object* best = nullptr;
    std::tuple<int, int, int> bestKey{}; // canvas order, sorting order, place in the walk
    int seq = 0;

    void visit(Object& o, bool root) {
        if (!o.activeSelf() || (!root && o.tryGet<Canvas>())) return; // a nested canvas is its own root
        ++seq;
        if (const Button* b = o.tryGet<Button>())
            if (covers(*b, canvas->canvasMatrix(o), point)) {
                const Sprite* s = o.tryGet<Sprite>();
                std::tuple<int, int, int> key{canvas->order, s ? s->order : 0, seq};
                if (!best || key > bestKey) best = &o, bestKey = key;
            }
        for (Object* child : o.transform().children())
            visit(*child, false);
    }
};

// Sibling indices from the scene root down to the object: sorting by them gives hierarchy order.
std::vector<size_t> hierarchyPlace(const Object& o, const std::vector<Object*>& roots) {
    std::vector<size_t> place;
    const Object* at = &o;
    for (; const Object* parent = at->transform().parent(); at = parent) {
        const auto& siblings = parent->transform().children();
        place.push_back(size_t(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    place.push_back(size_t(std::find(roots.begin(), roots.end(), at) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

} // namespace

void Canvas::readWidth(Canvas& c, const nlohmann::json& j, const ReferenceResolver&) {
    readPositive(c.referenceWidth, j);
}
void Canvas::readHeight(Canvas& c, const nlohmann::json& j, const ReferenceResolver&) {
    readPositive(c.referenceHeight, j);
}

// ---------------------------------------------------------------- Overlay

Overlay::Overlay(Engine& engine) : engine_(engine) {
    engine.setOverlayHitTest([this](float x, float y) { return hitTest(x, y); });
}

Object* Overlay::hitTest(float x, float y) {
    std::vector<Canvas*> active;
    canvases_.forEachRunning([&](Canvas& c) { active.push_back(&c); });
    if (active.size() > 1) {
        // Walked in hierarchy order, as the renderer draws them, so that ties go to the one on top.
        std::vector<Object*> roots = engine_.roots();
        std::vector<std::pair<std::vector<size_t>, Canvas*>> placed;
        for (Canvas* c : active)
            placed.emplace_back(hierarchyPlace(c->object(), roots), c);
        std::sort(placed.begin(), placed.end());
        for (size_t i = 0; i < placed.size(); ++i)
            active[i] = placed[i].second;
    }
    Search search;
    for (Canvas* c : active) {
        search.canvas = c;
        search.point = c->toCanvas({x, y, 0});
        search.visit(c->object(), true);
    }
    return search.best;
}

} // namespace platform
