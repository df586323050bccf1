// Screen rectangles of colliders (through the main camera) and of overlay buttons (through their
// canvas), the same tests the pointer's hit test makes to find them.
#include "platform/ui/HitArea.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OverlayTargets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

// Starts inside out, so the first point added sets all four sides. It counts as empty until it has
// both width and height, which also rules out shapes flattened to a line.
struct Bounds {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    void add(Vec3 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool empty() const { return !(x1 > x0 && y1 > y0); }
};

// The box's eight corners seen along the camera's axis; nothing when the box lies behind the camera.
void addCollider(const Collider& c, const Camera& camera, Bounds& b) {
    Collider::Box box = c.worldBox();
    float nearZ = camera.position.z + camera.nearPlane;
    Bounds seen;
    bool inFront = false;
    for (int i = 0; i < 8; ++i) {
        Vec3 p = box.center;
        // The bits of i pick the sign along each axis: i = 5 (binary 101) adds axes 0 and 2 and
        // subtracts axis 1.
        for (int a = 0; a < 3; ++a)
            p = p + box.axis[a] * ((i >> a) & 1 ? 1.0f : -1.0f);
        if (p.z >= nearZ) inFront = true;
        seen.add(camera.worldToScreen(p));
    }
    // One corner at or beyond the near plane is enough; a box straddling the plane keeps the
    // bounds of all eight corners.
    if (!inFront) return;
    b.add({seen.x0, seen.y0, 0});
    b.add({seen.x1, seen.y1, 0});
}

// All four corners are mapped because the button may be turned: a 100 by 100 button turned 45
// degrees at scale 1 gives bounds about 141 pixels wide and high.
void addButton(const Button& button, const Canvas& canvas, Bounds& b) {
    Mat4 placed = canvas.canvasMatrix(button.object());
    float hx = button.size.x / 2, hy = button.size.y / 2;
    for (Vec3 corner : {Vec3{-hx, -hy, 0}, Vec3{hx, -hy, 0}, Vec3{-hx, hy, 0}, Vec3{hx, hy, 0}})
        b.add(canvas.toScreen(placed.point(corner)));
}

} // namespace

std::optional<ScreenRect> pressArea(const Object& o) {
    if (!o.activeInHierarchy()) return std::nullopt;
    const Engine& engine = o.engine();
    const Camera& camera = engine.camera();
    Bounds b;
    // On a canvas only buttons count, and colliders there are ignored; off a canvas it is the
    // other way round.
    if (const Canvas* canvas = Canvas::of(o)) {
        if (!canvas->enabled() || !canvas->object().activeInHierarchy()) return std::nullopt;
        for (auto& c : o.components())
            if (auto* button = dynamic_cast<const Button*>(c.get());
                button && button->enabled() && button->isLive())
                addButton(*button, *canvas, b);
    } else if (o.layer() != kIgnoreRaycastLayer) {
        for (auto& c : o.components())
            if (auto* box = dynamic_cast<const Collider*>(c.get()); box && box->enabled() && box->isLive())
                addCollider(*box, camera, b);
    }
    if (b.empty()) return std::nullopt;
    float x0 = std::max(b.x0, 0.0f), y0 = std::max(b.y0, 0.0f);
    float x1 = std::min(b.x1, float(camera.screenWidth())), y1 = std::min(b.y1, float(camera.screenHeight()));
    // Clipping turns an off-screen rectangle inside out: bounds from 2000 to 2100 on a 1920 pixel
    // wide screen become 2000 to 1920, which is rejected here.
    if (!(x1 > x0 && y1 > y0)) return std::nullopt;
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

std::string overlayAt(const Engine& engine, float x, float y) {
    // The first visible target in list order that holds the point wins; without an OverlayTargets
    // system the name is empty.
    if (const auto* overlays = engine.trySystem<OverlayTargets>())
        for (const OverlayTarget& t : overlays->targets)
            if (t.visible && t.hit && t.hit->contains(x, y)) return t.name;
    return {};
}

bool pressReaches(const Object& o, float x, float y) {
    const Engine& engine = o.engine();
    return overlayAt(engine, x, y).empty() && engine.hitTest(x, y) == &o;
}

// Samples the press area at 256 points, bounds those that reach the object, then picks a point to
// press that has itself passed pressReaches().
std::optional<VisiblePress> visiblePress(const Object& o) {
    auto area = pressArea(o);
    if (!area) return std::nullopt;
    constexpr int kGrid = 16;
    Bounds reached;
    std::vector<Vec3> points;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // Samples sit at cell centres: an area 160 wide has cells of 10, sampled 5, 15, 25 and
            // so on from its left edge.
            float x = area->x + area->w * (float(i) + 0.5f) / kGrid;
            float y = area->y + area->h * (float(j) + 0.5f) / kGrid;
            if (!pressReaches(o, x, y)) continue;
            points.push_back({x, y, 0});
            // Each reaching sample stands for its whole cell, so a single hit still gives an area
            // with a size, and a fully uncovered object gets its full press area back.
            reached.add({x - area->w / (2 * kGrid), y - area->h / (2 * kGrid), 0});
            reached.add({x + area->w / (2 * kGrid), y + area->h / (2 * kGrid), 0});
        }
    if (points.empty()) return std::nullopt;
    VisiblePress v{{reached.x0, reached.y0, reached.x1 - reached.x0, reached.y1 - reached.y0}, 0, 0};
    Vec3 middle{v.area.centreX(), v.area.centreY(), 0};
    // The middle of the bounds may itself be covered, for instance when the reachable part is
    // L-shaped, so it is tested before use.
    if (pressReaches(o, middle.x, middle.y)) {
        v.x = middle.x, v.y = middle.y;
        return v;
    }
    Vec3 best = points.front();
    // The strict comparison keeps the earlier sample on a tie, so the result is the same on each
    // run: the leftmost column first, then the lowest point.
    for (Vec3 p : points)
        if (length(p - middle) < length(best - middle)) best = p;
    v.x = best.x, v.y = best.y;
    return v;
}

} // namespace platform
