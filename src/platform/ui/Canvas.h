// The overlay: Canvas roots with a reference resolution scaled to the screen height, the mappings
// between canvas units and screen pixels, and the Overlay facility that finds the button under a
// screen point for the engine's pointer dispatch. Drawing the overlay is the renderer's.
#pragma once

#include "platform/core/ComponentSet.h"
#include "platform/core/Engine.h"

#include <nlohmann/json_fwd.hpp>

namespace platform {

class ReferenceResolver;

// An overlay root. Positions of its descendants are in canvas units: the origin at the play area's
// centre, y up, and referenceHeight units from the bottom of the play area to the top. The canvas
// object's own transform is ignored.
class Canvas : public Component {
  public:
    float referenceWidth = 1920, referenceHeight = 1080;
    int order = 0; // canvases of higher order are drawn and hit above lower ones

    // Screen pixels per canvas unit.
    float scale() const;
    // Screen pixels (origin bottom-left) of a point in canvas units, and back; z is kept.
    Vec3 toScreen(Vec3 canvasPoint) const;
    Vec3 toCanvas(Vec3 screenPoint) const;
    // Placement of a descendant (or the canvas object itself) in canvas units.
    Mat4 canvasMatrix(const Object& descendant) const;
    // Screen point of a descendant's origin.
    Vec3 screenPosition(const Object& descendant) const { return toScreen(canvasPoint(descendant)); }
    Vec3 canvasPoint(const Object& descendant) const;

    // The canvas an object lies on (its own or its nearest ancestor's); nullptr for world objects.
    static Canvas* of(const Object& o);

    void onActivate() override;

    // Scene-file fields "referenceWidth" and "referenceHeight" (above 0).
    static void readWidth(Canvas& c, const nlohmann::json& j, const ReferenceResolver&);
    static void readHeight(Canvas& c, const nlohmann::json& j, const ReferenceResolver&);
};

// The canvases of the loaded scenes. Installs the engine's overlay hit test: the pointer hits the
// topmost button (enabled or not: a switched-off button still covers what lies behind it) on an
// active canvas whose hit area holds the point. Topmost, as drawn: the higher canvas order, then the
// higher sorting order of the button's Sprite, then the later in the hierarchy.
class Overlay : public System {
  public:
    explicit Overlay(Engine& engine);
    void add(Canvas& c) { canvases_.add(c); }
    // The object of the topmost button under the screen point; nullptr when none.
    Object* hitTest(float screenX, float screenY);
    void advance(double) override {}
    void onSceneUnloaded() override { canvases_.dropDetached(); }

  private:
    Engine& engine_;
    ComponentSet<Canvas> canvases_;
};

} // namespace platform
