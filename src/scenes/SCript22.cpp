// The mould scene's entry and its hand-over to FollowMouse and CollisionEnter.
#include "scenes/SCript22.h"

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Physics.h"
#include "tools/CollisionEnter.h"
#include "tools/FollowMouse.h"

namespace game {

namespace tw = platform::tween;

void SCript22::onActivate() {
    tw::init();
    platform::Engine& e = engine();
    tw::jump(e.find("Mould"), {0, -1.45f, 0}, 1, 1, 1);
    // Flips over about x and back while it lands: one play there, one back.
    tw::rotateTo(e.find("Mould"), {180, 0, 0}, 0.5, {.delay = 0.5, .loops = 2, .loop = tw::Loop::Yoyo});
}

void SCript22::menable() {
    platform::Engine& e = engine();
    e.find("Pipe")->get<FollowMouse>().setEnabled(true);
    tw::scale(e.find("hand"), {0.8f, 0.8f, 0.8f}, 0);
    e.find("GameA")->get<platform::Collider>().setEnabled(true);
    e.find("GameA")->get<CollisionEnter>().setEnabled(true);
    e.find("GameB")->get<platform::Collider>().setEnabled(true);
    e.find("GameB")->get<CollisionEnter>().setEnabled(true);
    e.find("GameC")->get<CollisionEnter>().setEnabled(true);
    e.find("GameC")->get<platform::Collider>().setEnabled(true);
    e.find("GameD")->get<platform::Collider>().setEnabled(true);
    e.find("GameD")->get<CollisionEnter>().setEnabled(true);
}

void SCript22::next() {
    loadScene(Scene::Oven);
}

} // namespace game
