// Scene loads by build index and the back key.
#include "core/SceneTable.h"

#include "platform/core/Engine.h"

namespace game {

void loadScene(Scene scene) {
    platform::Engine::current().loadScene(static_cast<int>(scene));
}

void watchBackKey(Scene current) {
    platform::Engine& e = platform::Engine::current();
    const platform::Input& in = e.input();
    if (current == Scene::Decoration) {
        if (in.backHeld) loadScene(Scene::Frosting);
        return;
    }
    if (!in.backPressed) return;
    // Going back subtracts one from the build index, so Oven (3) loads Moulds (2). Title is 0 and
    // has no scene before it, so it must quit before the subtraction is reached.
    if (current == Scene::Title)
        e.app().quit();
    else
        loadScene(static_cast<Scene>(static_cast<int>(current) - 1));
}

} // namespace game
