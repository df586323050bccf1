// The choice scene's forward move; the back key is the shared controller's.
#include "scenes/Script4.h"

namespace game {

void Script4::next() {
    loadScene(Scene::Frosting);
}

} // namespace game
