// ToppingBase: the placement mechanism shared by ToppingScript (cupcake choice) and ToppingScriptA
// (face toppings): fields, the three action events, selection of a kind and variant, the press
// handling that copies armed templates at the pointer and jumps them onto their landing points,
// the completion check and crea. The kinds' landing points, finishing steps and extras are the
// derived components'.
#pragma once

#include "core/ActionEvent.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace game {

class ToppingBase : public platform::Component {
  public:
    // Raised at the end of every press handling; the two others are never raised here.
    ActionEvent ActionDownEvent;
    ActionEvent ActionMoveEvent;
    ActionEvent ActionUpEvent;
    // Templates of kinds 1 to 4, indexed by variant number from 0.
    std::vector<platform::ObjectRef> topping1, topping2, topping3, topping4;

    // The press handling: a press on this object's collider, and the end of every selection.
    void PlaceToppings();
    // Plays "particles22", "particles23" and the sound of "P2".
    void crea();

    void onPointerDown() override { PlaceToppings(); }
    // A press on the stage with nothing armed places nothing: the stage's reaction answers it.
    bool passedPress() const override { return !placedLast_; }

    // The area a press must lie strictly inside for anything to be placed (world units).
    static bool insideArea(platform::Vec3 p) { return p.x > -12 && p.x < 12 && p.y > -12 && p.y < 12; }

    // State of a kind (1 to 4), for the derived components and for tests.
    bool armed(int kind) const;
    int variant(int kind) const;

  protected:
    // Arms kind with variant select and runs the press handling, as every selection operation does:
    // store, arm, "Started Bool", the "Click" sound when asked, PlaceToppings. A variant outside the
    // kind's template array is refused before any of that, with an error line naming the number
    // and the array, so the kind stays unarmed and the other kinds go on working.
    void selectKind(int kind, int select, bool playClick, std::string_view operation);

    // Name of the landing point of a kind.
    virtual const char* landingPoint(int kind) const = 0;
    // The finishing step of a kind, run when its copy's jump completes.
    virtual void finish(int kind) = 0;
    // Seconds from the press until a copy of the kind is destroyed; negative keeps it.
    virtual double copyLifetime(int kind) const = 0;
    // Before the template is taken, after the copy is made and parented, after its jump has begun.
    virtual void beforeTemplate(int /*kind*/, int /*variant*/) {}
    virtual void afterCopy(int /*kind*/, int /*variant*/, platform::Object& /*copy*/) {}
    virtual void afterJump(int /*kind*/, platform::Object& /*copy*/) {}

    // If A, B, C and D are all set: "DOne Sprite" and "Button" grows over 1 s after 1 s.
    void completionCheck();
    // Clears A to D.
    void clearFlags() { A = B = C = D = false; }

    std::vector<platform::ObjectRef>& templates(int kind);
    bool& armedFlag(int kind);
    int& variantNumber(int kind);

    platform::Vec3 screenPoint{}; // never assigned: its z, 0, is the depth of the pointer's world point
    platform::Vec3 offset{};      // world point of the latest press handling
    bool A = false, B = false, C = false, D = false; // completion flags
    bool top1 = false;
    int topint = 0;
    int topint1 = 0;
    bool top2 = false;
    int topint2 = 0;
    bool top3 = false;
    int topint3 = 0;
    bool top4 = false;

  private:
    void place(int kind, platform::Vec3 at);

    bool placedLast_ = false; // the latest press handling placed a copy
};

} // namespace game
