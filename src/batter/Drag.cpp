// Press, drag frame and release of the draggable component, its drop rules and ingredient actions,
// and the spoon's stirring. The drag frame's steps run in a fixed order: follow, the nine rules,
// then the move event; a rule that fires removes the component, so it never fires twice.
#include "batter/Drag.h"

#include "batter/DropAreas.h"
#include "core/GameManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/KeyframeAnimator.h"
#include "platform/motion/SpriteAnimator.h"
#include "platform/motion/Tween.h"
#include "platform/services/App.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <array>
#include <optional>

namespace game {

using platform::Engine;
using platform::ObjectRef;
using platform::Vec3;
namespace tween = platform::tween;

namespace {

// Every call looks the object up again by name in the current engine. The match tells case apart
// where this code needs it: "Milk" is the container being dragged, "milk" the liquid that grows in
// the bowl.
ObjectRef find(std::string_view name) {
    return Engine::current().find(name);
}

void playSound(std::string_view name) {
    find(name)->get<platform::SoundSource>().play();
}

// An effect object: its particles first, then its sound.
void playEffect(std::string_view name) {
    find(name)->get<platform::ParticleEffect>().play();
    find(name)->get<platform::SoundSource>().play();
}

void showFrame(std::string_view name, const std::string& frame) {
    find(name)->get<platform::Sprite>().show(frame);
}

// The oven's controller belongs to the scene, not to this subsystem, so it is reached the way the
// scene content reaches it: a scene-bound operation call on the object that carries it.
void callOperation(std::string_view name, const char* type, const char* operation) {
    platform::OperationCall{find(name), std::string(name), type, operation, std::nullopt}.invoke();
}

// The sound field names the scene object that carries the SoundSource, not an audio clip, because
// playSound looks it up with find.
struct PressSound {
    const char* object;
    const char* sound;
};

// Checked in this order; the names are distinct, so at most one plays.
constexpr std::array<PressSound, 8> kPressSounds{{{"Milk", "Mi"},
                                                  {"Baking", "B"},
                                                  {"Floor", "F"},
                                                  {"Chene", "Su"},
                                                  {"Salt", "S"},
                                                  {"ButterP", "Bu"},
                                                  {"Egg", "E"},
                                                  {"Egg1", "E"}}};

// The spoon is held inside this box while it stirs; bounds included.
constexpr float kSpoonMinX = -0.78f, kSpoonMaxX = 1.01f, kSpoonMinY = -0.68f, kSpoonMaxY = 0.26f;

// The separate bowl contents, hidden when the batter starts to mix.
constexpr std::array<const char*, 8> kBowlContents{"milk", "Powder", "Anda",  "Btr1",
                                                   "Btr2", "Btr3",   "Anda1", "Ch"};

} // namespace

// A pour: move and tilt together for `duration`, the action at the tilt's end, and for some
// containers a second move that starts exactly then.
struct Drag::PourDrop {
    // Used twice: compared with the dragged object's name to pick the row, then passed to find as
    // the target of the tweens.
    const char* name;
    Vec3 first;
    double duration;
    Vec3 angles;
    void (Drag::*action)();
    // pourDrop starts this move at a fixed delay of 1, so a row that has one needs a duration of 1
    // for the two moves to join without a gap or an overlap.
    std::optional<Vec3> second;
};

// The drop rules remove this component before their tweens finish, so the callback carries its own
// self<Drag>() handle instead of a bare this.
std::function<void()> Drag::later(void (Drag::*action)()) {
    return [self = self<Drag>(), action] { ((*self).*action)(); };
}

// The depth comes from screenPoint.z. The press and the drag frames after it must use the same
// depth, or the offset taken at the press no longer fits.
Vec3 Drag::pointerWorld() const {
    const Engine& e = engine();
    const platform::Input& in = e.input();
    return e.camera().screenToWorld({in.x, in.y, screenPoint.z});
}

// ---------------------------------------------------------------- press and release

void Drag::onPointerDown() {
    platform::Object& self = object();
    // Where onPointerUp puts the object back if it is let go outside its drop area. The spoon does
    // not use it.
    DefaulPosition = self.transform().position();
    for (const PressSound& row : kPressSounds)
        if (self.name() == row.object) playSound(row.sound);
    // Keeps the grabbed point under the pointer. With the object at x 2 and the pointer at 1.5 the
    // offset is 0.5, so a pointer moved to 3 puts the object at 3.5 instead of snapping its origin
    // to the pointer.
    offset = self.transform().position() - pointerWorld();
    engine().app().setCursorVisible(false);
    ActionDownEvent.raise();
}

void Drag::onPointerUp() {
    engine().app().setCursorVisible(true);
    // The spoon stays where it was let go and its stirring is paused; anything else returns to
    // where it was pressed.
    if (object().name() == "Spoon")
        releaseSpoon();
    else
        object().transform().setPosition(DefaulPosition);
    ActionUpEvent.raise();
}

// ---------------------------------------------------------------- drag frame

void Drag::follow() {
    object().transform().setPosition(pointerWorld() + offset);
}

void Drag::onPointerDrag() {
    platform::Object& self = object();
    const std::string& name = self.name();
    if (name == "Spoon")
        stir();
    else
        follow();

    // Built once, on the first drag frame of any draggable, and shared by all of them. Salt is the
    // one row with a duration of 0.5, and it has no second move.
    static const std::array<PourDrop, 6> pours{{
        {"Milk", {1.1f, 0.15f, 0}, 1, {0, 0, 60}, &Drag::Dhoodh, Vec3{1.51f, 0.61f, 0}},
        {"Baking", {0.8f, 0.15f, 0}, 1, {0, 0, 70}, &Drag::bake, Vec3{1.12f, 0.61f, 0}},
        {"Floor", {-1.28f, 0.15f, 0}, 1, {0, 180, 70}, &Drag::ATA, Vec3{-1.129f, 0.56f, 0}},
        {"Chene", {1.1f, 0.15f, 0}, 1, {0, 0, 60}, &Drag::sugarchen, Vec3{1.51f, 0.61f, 0}},
        {"Salt", {-0.49f, 1.19f, 0}, 0.5, {0, 0, 180}, &Drag::Namak, std::nullopt},
        {"ButterP", {-1.28f, 0.5f, 0}, 1, {0, 0, -70}, &Drag::butteer, std::nullopt},
    }};
    // The position is read after follow, so the test uses this frame's place. The loop does not
    // stop at a match; the distinct names keep a second row from firing.
    for (const PourDrop& drop : pours)
        if (name == drop.name && inBowlRegion(self.transform().position())) pourDrop(drop);
    if (name == "Egg" && inBowlRegion(self.transform().position()))
        eggDrop("Egg", {-0.16f, 0.17f, 0}, &Drag::eggie);
    // Matched by tag, not by name, unlike the other rules; trayDrop then moves the object named
    // "Mould".
    if (self.tag() == "Tray" && inOvenRegion(self.transform().position())) trayDrop();
    if (name == "Egg1" && inSecondEggRegion(self.transform().position()))
        eggDrop("Egg1", {0.6f, 0.17f, 0}, &Drag::eggie1);
    ActionMoveEvent.raise();
}

// ---------------------------------------------------------------- drops

void Drag::pourDrop(const PourDrop& drop) {
    // For Milk: from 0 to 1 it moves to (1.1, 0.15) and tilts to 60, at 1 Dhoodh runs and the
    // second move begins, at 2 it rests at (1.51, 0.61), and the delay of 3 in Dhoodh sends it
    // away at 4.
    find(drop.name)->transform().setParent(&*find("Holder"), true);
    platform::Object& self = object();
    // Removed before the tweens start: a drag frame still handled here would put the object back
    // under the pointer and fire the rule again.
    self.removeComponent(*this);
    self.removeComponent(self.get<platform::KeyframeAnimator>());
    tween::move(find(drop.name), drop.first, drop.duration);
    tween::rotateTo(find(drop.name), drop.angles, drop.duration, {.onComplete = later(drop.action)});
    if (drop.second) tween::move(find(drop.name), *drop.second, 1, {.delay = 1});
}

void Drag::eggDrop(const std::string& name, Vec3 crack, void (Drag::*action)()) {
    platform::Object& self = object();
    self.removeComponent(*this);
    self.removeComponent(self.get<platform::KeyframeAnimator>());
    tween::move(find(name), crack, 0.5, {.onComplete = later(action)});
}

void Drag::trayDrop() {
    object().removeComponent(*this);
    Engine& e = Engine::current();
    e.destroy(e.find("hand"));
    playSound("Dip");
    // The oven steps in pla wait for the mould to land, so the door does not close on an empty
    // oven.
    tween::jump(find("Mould"), {-0.47f, 0.72f, 0}, 1, 1, 1, {.onComplete = later(&Drag::pla)});
}

void Drag::pla() {
    showFrame("Oven", "Microwave-Close");
    callOperation("Holder", "Script33", "soienable");
    find("Oven")->get<platform::Sprite>().order = 4;
    find("Btn")->get<platform::Button>().setEnabled(true);
}

// ---------------------------------------------------------------- ingredient actions

void Drag::Dhoodh() {
    GameManager::Instance().A = true;
    playEffect("M");
    tween::scale(find("milk"), {0.95f, 1, 1}, 2, {.delay = 0.5});
    tween::moveX(find("Milk"), 8, 1, {.delay = 3, .onStart = later(&Drag::Taskparticles)});
}

void Drag::bake() {
    GameManager::Instance().B = true;
    playEffect("FP");
    tween::moveX(find("Baking"), 8, 1, {.delay = 4, .onStart = later(&Drag::Taskparticles)});
}

void Drag::ATA() {
    GameManager::Instance().C = true;
    showFrame("Floor", "Flour-2");
    playEffect("PF");
    tween::scale(find("Powder"), {1, 1, 1}, 2, {.delay = 0.5});
    tween::moveX(find("Floor"), -8, 1, {.delay = 4, .onStart = later(&Drag::Taskparticles)});
}

// F takes part in neither gate of Taskparticles, so sugar holds back nothing. "Sugar" shrinks over
// the same time as "Ch" grows, which reads as one heap passing into the bowl.
void Drag::sugarchen() {
    GameManager::Instance().F = true;
    playEffect("sugarP");
    tween::scale(find("Sugar"), {0, 0, 0}, 2, {.delay = 0.5});
    tween::scale(find("Ch"), {1, 1, 1}, 2, {.delay = 0.5});
    tween::moveX(find("Chene"), 8, 1, {.delay = 4, .onStart = later(&Drag::Taskparticles)});
}

void Drag::Namak() {
    GameManager::Instance().E = true;
    playEffect("NamF");
    // Three hops shake the upturned salt in place.
    tween::jump(find("Salt"), {-0.49f, 1, 0}, 1, 1, 0.5);
    // The hops start at 0, 1 and 2 and take 0.5 each, ending at y 1, 1.19 and 1; the salt then
    // rests until it leaves at 4.
    tween::jump(find("Salt"), {-0.49f, 1.19f, 0}, 1, 1, 0.5, {.delay = 1});
    tween::jump(find("Salt"), {-0.49f, 1, 0}, 1, 1, 0.5, {.delay = 2});
    tween::moveX(find("Salt"), 8, 0.5, {.delay = 4, .onStart = later(&Drag::Taskparticles)});
}

void Drag::butteer() {
    GameManager::Instance().D = true;
    // Under Holder the butter is not carried along when ButterP slides away.
    find("Butter")->transform().setParent(&*find("Holder"), true);
    tween::move(find("Butter"), {-0.321f, -0.89f, 0}, 0.5, {.delay = 0.5});
    // The fall waits 0.5 and takes 0.5, so the butter goes at 1, just as the three pieces start to
    // grow in its place.
    Engine::current().destroy(find("Butter"), 1);
    // Only the first piece carries the sound, so it plays once for the three.
    tween::scale(find("Btr1"), {1, 1, 1}, 1,
                 {.delay = 1, .ease = platform::Ease::OutBounce, .onStart = later(&Drag::SoundButter)});
    tween::scale(find("Btr2"), {1, 1, 1}, 1, {.delay = 1, .ease = platform::Ease::OutBounce});
    tween::scale(find("Btr3"), {1, 1, 1}, 1, {.delay = 1, .ease = platform::Ease::OutBounce});
    tween::moveX(find("ButterP"), -8, 0.5, {.delay = 2, .onStart = later(&Drag::Taskparticles)});
}

void Drag::SoundButter() {
    playSound("Dip");
}

// The flag is set first because eggtask reads it at 0.5, when the content appears at full size in
// a single step. The shell is destroyed at 0.8, so it still covers that change.
void Drag::breakEgg(const char* egg, const char* content, bool& flag) {
    flag = true;
    playSound("Break");
    showFrame(egg, "egg-1");
    tween::scale(find(content), {1, 1, 1}, 0, {.delay = 0.5, .onComplete = later(&Drag::eggtask)});
    Engine::current().destroy(find(egg), 0.8);
}

void Drag::eggie() {
    breakEgg("Egg", "Anda", GameManager::Instance().EggA);
}

void Drag::eggie1() {
    breakEgg("Egg1", "Anda1", GameManager::Instance().EggB);
}

// ---------------------------------------------------------------- gates

void Drag::bowlFeedback() {
    tween::punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1, 1, 0.1f);
    playEffect("P");
}

// Runs as each container starts to leave, while the flags were set when its pour began. Nothing
// latches the gates: with A, B and C set, a later ingredient repeats the move of "A", which ends
// at the same 0.51.
void Drag::Taskparticles() {
    bowlFeedback();
    const GameManager& g = GameManager::Instance();
    if (g.A && g.B && g.C) tween::moveX(find("A"), 0.51f, 1, {.delay = 4});
    if (g.C && g.D && g.E) {
        tween::scale(find("Egg1"), {1, 1, 1}, 1, {.delay = 2, .ease = platform::Ease::OutBounce});
        tween::scale(find("Egg"), {1, 1, 1}, 1, {.delay = 2, .ease = platform::Ease::OutBounce});
    }
}

void Drag::eggtask() {
    const GameManager& g = GameManager::Instance();
    // Whichever egg breaks second brings in the spoon; the first finds the other flag still false
    // and gives just the bowl feedback.
    if (g.EggB && g.EggA) {
        platform::debugLog("Chamach");
        tween::moveX(find("Spoon"), 0.77f, 1);
    }
    bowlFeedback();
}

// ---------------------------------------------------------------- the spoon

void Drag::stir() {
    platform::Transform& spoon = object().transform();
    Vec3 target = pointerWorld() + offset;
    // A target of (1.5, -1) becomes (1.01, -0.68). The offset is left alone, so the spoon follows
    // again as soon as the pointer's target is back inside the box.
    target.x = std::clamp(target.x, kSpoonMinX, kSpoonMaxX);
    target.y = std::clamp(target.y, kSpoonMinY, kSpoonMaxY);
    spoon.setPosition(target);
    platform::debugLog("Grinder");
    tween::rotateTo(find("Spoon"), {0, 0, 0}, 1);
    platform::SoundSource& stirring = find("SS")->get<platform::SoundSource>();
    // This runs every drag frame; without the test the sound would be started over each time.
    if (!stirring.isPlaying()) stirring.play();
    find("PlateA")->get<platform::KeyframeAnimator>().setEnabled(true);

    // Compares with the last clearChanged below. A spoon held still pauses the batter clip, but
    // the stirring sound goes on until release.
    if (!spoon.hasChanged()) {
        find("PlateA")->get<platform::SpriteAnimator>().pause();
        platform::debugLog("Spoon NO");
        return;
    }
    GameManager& g = GameManager::Instance();
    // Anim is false for the first stirring movement alone, which starts the clip and hides the
    // loose contents. It is kept in GameManager and survives a release, so picking the spoon up
    // again resumes the clip where it stopped.
    if (g.Anim) {
        platform::debugLog("Resume");
        showFrame("Spoon", "Spoon-2");
        find("PlateA")->get<platform::SpriteAnimator>().resume();
        find("PlateA")->get<platform::SpriteAnimator>().setCompletion(
            [self = self<Drag>()](platform::SpriteAnimator& a, const platform::SpriteClip& c) {
                self->animation2Com(a, c);
            });
    } else {
        find("PlateA")->get<platform::SpriteAnimator>().play();
        showFrame("Spoon", "Spoon-2");
        for (const char* content : kBowlContents)
            tween::scale(find(content), {0, 0, 0}, 0);
        g.Anim = true;
    }
    platform::debugLog("Spoon Yes");
    // Must come after setPosition above, or the next frame would count this frame's move as its
    // own.
    spoon.clearChanged();
}

// Pauses rather than stops, so the next stir continues the mixing.
void Drag::releaseSpoon() {
    find("PlateA")->get<platform::SpriteAnimator>().pause();
    showFrame("Spoon", "Spoon-1");
    find("PlateA")->get<platform::KeyframeAnimator>().setEnabled(false);
    find("SS")->get<platform::SoundSource>().pause();
}

// Runs when the batter clip completes, possibly with the spoon still held. Removing the component
// ends the stirring, so the frame, sound and plate animator are reset here as releaseSpoon would
// do.
void Drag::animation2Com(platform::SpriteAnimator&, const platform::SpriteClip&) {
    platform::Object& spoon = *find("Spoon");
    spoon.removeComponent(spoon.get<Drag>());
    tween::moveX(find("Spoon"), 8, 1, {.delay = 1});
    showFrame("Spoon", "Spoon-1");
    find("P1")->get<platform::SoundSource>().play();
    find("P1")->get<platform::ParticleEffect>().play();
    find("SS")->get<platform::SoundSource>().pause();
    find("PlateA")->get<platform::KeyframeAnimator>().setEnabled(false);
    tween::scale(find("Button"), {1, 1, 1}, 1, {.delay = 1, .ease = platform::Ease::OutBounce});
}

} // namespace game
