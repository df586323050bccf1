// Selection, press handling and placement of topping copies.
#include "toppings/ToppingBase.h"

#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/motion/Tween.h"

#include <string>

namespace game {

namespace tw = platform::tween;

namespace {

// Place of a kind among the four fields of each per-kind row: kinds 1 to 3, and the fourth for
// any other number.
size_t slotOf(int kind) {
    // Kind 2 gives index 1, while kinds 4, 0 and -5 all give 3, so the four-element rows below are
    // not indexed out of bounds whatever number comes in.
    return kind >= 1 && kind <= 3 ? size_t(kind - 1) : 3;
}

} // namespace

std::vector<platform::ObjectRef>& ToppingBase::templates(int kind) {
    std::vector<platform::ObjectRef>* rows[] = {&topping1, &topping2, &topping3, &topping4};
    return *rows[slotOf(kind)];
}

bool& ToppingBase::armedFlag(int kind) {
    bool* flags[] = {&top1, &top2, &top3, &top4};
    return *flags[slotOf(kind)];
}

// The field names run one behind the armed flags: kind 1 pairs top1 with topint, kind 2 pairs top2
// with topint1, and kind 4 pairs top4 with topint3.
int& ToppingBase::variantNumber(int kind) {
    int* numbers[] = {&topint, &topint1, &topint2, &topint3};
    return *numbers[slotOf(kind)];
}

// The readers share the rows above; they only read.
bool ToppingBase::armed(int kind) const {
    return const_cast<ToppingBase&>(*this).armedFlag(kind);
}

int ToppingBase::variant(int kind) const {
    return const_cast<ToppingBase&>(*this).variantNumber(kind);
}

void ToppingBase::selectKind(int kind, int select, bool playClick, std::string_view operation) {
    platform::Engine& e = engine();
    const auto& row = templates(kind);
    // With three templates, 0 to 2 pass and -1 or 3 are refused; an empty row refuses any number.
    // The stored variant and the armed flag keep their earlier values on refusal.
    if (select < 0 || select >= int(row.size())) {
        e.logError(std::string(operation) + "(" + std::to_string(select) + "): variant " +
                   std::to_string(select) + " is outside topping" + std::to_string(kind) + ", which holds " +
                   std::to_string(row.size()) + " templates");
        return;
    }
    // Both are set before PlaceToppings, whose loop reads them. If the pointer is outside the area
    // at that moment, the kind stays armed and the next press inside places it.
    variantNumber(kind) = select;
    armedFlag(kind) = true;
    platform::debugLog("Started Bool");
    if (playClick) e.find("Click")->get<platform::SoundSource>().play();
    PlaceToppings();
}

void ToppingBase::PlaceToppings() {
    platform::Engine& e = engine();
    const platform::Input& in = e.input();
    platform::Vec3 p = e.camera().screenToWorld({in.x, in.y, screenPoint.z});
    offset = p;
    // Reset ahead of the area test, so a press outside, or one with nothing armed, leaves it false
    // and passedPress answers true.
    placedLast_ = false;
    if (insideArea(p)) {
        platform::debugLog("Started Eating");
        for (int kind = 1; kind <= 4; ++kind)
            if (armedFlag(kind)) place(kind, p);
    }
    e.app().setCursorVisible(false);
    if (ActionDownEvent.hasSubscribers()) ActionDownEvent.raise();
}

void ToppingBase::place(int kind, platform::Vec3 at) {
    platform::Engine& e = engine();
    // Taken once, so the template and the afterCopy hook get the same number. The finishing step
    // runs later and reads the field again, which may have changed by then.
    const int n = variantNumber(kind);
    beforeTemplate(kind, n);
    const platform::ObjectRef& original = templates(kind).at(size_t(n));
    platform::ObjectRef copy = e.instantiate(original, {at.x, at.y, 0});
    placedLast_ = true;
    copy->transform().setParent(&*e.find("ToppingParent"), true);
    platform::debugLog("Started Toppings");
    afterCopy(kind, n, *copy);
    // The callback runs after place has returned, so it captures this handle and the kind by
    // value.
    auto self = this->self<ToppingBase>();
    tw::jump(copy, e.find(landingPoint(kind))->transform().position(), 1, 1, 1,
             {.onComplete = [self, kind] { self->finish(kind); }});
    afterJump(kind, *copy);
    // Disarmed after placing, so one selection yields one copy and a further press needs a new
    // selection.
    armedFlag(kind) = false;
    if (double life = copyLifetime(kind); life >= 0) e.destroy(copy, life);
}

void ToppingBase::completionCheck() {
    // The flags stay set after passing, so a later landing that calls this starts the button's
    // tween again.
    if (!(A && B && C && D)) return;
    platform::debugLog("DOne Sprite");
    tw::scale(platform::Engine::current().find("Button"), {1, 1, 1}, 1,
              {.delay = 1, .ease = platform::Ease::OutBounce});
}

void ToppingBase::crea() {
    platform::Engine& e = platform::Engine::current();
    e.find("particles22")->get<platform::ParticleEffect>().play();
    e.find("particles23")->get<platform::ParticleEffect>().play();
    e.find("P2")->get<platform::SoundSource>().play();
}

} // namespace game
