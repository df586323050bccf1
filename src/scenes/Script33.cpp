// The oven's bake chain. Each step starts its tweens at once and hands on through a tween's start
// or completion callback: BtnMove -> Des (knob turned) -> CupFinal (needle starts) and opendoor
// (needle back) -> taskpartcile (moulds out).
#include "scenes/Script33.h"

#include "ads/AdsHandler.h"

#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Button.h"

namespace game {

using platform::Ease;
using platform::Engine;
namespace tween = platform::tween;

namespace {
platform::ObjectRef find(std::string_view name) {
    return Engine::current().find(name);
}
} // namespace

// Turns a member function into the plain callback a tween accepts. The handle is captured along
// with the step because the call happens long after the method that set up the tween has returned.
std::function<void()> Script33::later(void (Script33::*step)()) {
    return [self = self<Script33>(), step] { ((*self).*step)(); };
}

void Script33::onActivate() {
    tween::init();
}

void Script33::indi() {
    tween::scale(find("hand"), {1, 1, 1}, 0);
}

void Script33::soienable() {
    bgg->setActive(true);
}

// Switches off "Btn", which is not the object named "Button" that taskpartcile brings in. Within
// this class the bare name Button means this method, so the component type is written
// platform::Button.
void Script33::Button() {
    find("Btn")->get<platform::Button>().setEnabled(false);
}

// The knob is disabled first so that another press cannot start a second chain. "Soi" is set to
// -270 degrees after 0.5 s, while the knob turns from 0.5 to 3.5 s and then calls Des.
void Script33::BtnMove() {
    find("BTSoi")->get<platform::Button>().setEnabled(false);
    find("Tick")->get<platform::SoundSource>().play();
    tween::rotateTo(find("Soi"), {0, 0, -270}, 0, {.delay = 0.5});
    tween::rotateBy(find("BTSoi"), {0, 0, -270}, 3,
                    {.delay = 0.5, .ease = Ease::Linear, .onComplete = later(&Script33::Des)});
}

// Turning "Soi" by +270 undoes the -270 set in BtnMove. "Bar" fills over the same 3 s as the
// needle's return, so it is full when opendoor runs.
void Script33::Des() {
    bgg->setActive(false);
    tween::rotateBy(find("Soi"), {0, 0, 270}, 3,
                    {.ease = Ease::Linear,
                     .onStart = later(&Script33::CupFinal),
                     .onComplete = later(&Script33::opendoor)});
    tween::scale(find("BarBlack"), {1, 1, 1}, 0);
    tween::scaleX(find("Bar"), 1, 3);
}

// Called as the needle starts back, so the baked picture is already in place when opendoor brings
// the mould out.
void Script33::CupFinal() {
    find("Mould")->get<platform::Sprite>().show("Aft-Bake");
}

void Script33::opendoor() {
    find("Oven")->get<platform::Sprite>().order = 1;
    find("Oven")->get<platform::Sprite>().show("Microwave-Open");
    find("Tick")->get<platform::SoundSource>().stop();
    find("Ting")->get<platform::SoundSource>().play();
    for (const char* steam : {"WS", "WS1", "WS2", "WS3"})
        find(steam)->get<platform::ParticleEffect>().play();
    // Spin and slide overlap: four passes of 0.2 s after the 0.2 s delay end at about 1 s, while
    // the move runs from 0.5 to 1.5 s. The next step hangs on the move because it ends later.
    tween::rotateTo(find("Mould"), {180, 0, 0}, 0.2,
                    {.delay = 0.2, .ease = Ease::InElastic, .loops = 4, .loop = tween::Loop::Incremental});
    tween::move(find("Mould"), {-0.47f, -1.83f, 0}, 1,
                {.delay = 0.5, .onComplete = later(&Script33::taskpartcile)});
}

void Script33::taskpartcile() {
    find("P1")->get<platform::ParticleEffect>().play();
    find("P1")->get<platform::SoundSource>().play();
    tween::scale(find("Button"), {1, 1, 1}, 1, {.delay = 1, .ease = Ease::OutBounce});
}

void Script33::next() {
    loadScene(Scene::Choice);
    AdsHandler::Instance().ShowIntestitial();
}

} // namespace game
