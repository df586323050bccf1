// Following a kept choice of the game state with a sprite frame and a scale.
#include "toppings/KeptChoice.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Sprite.h"

namespace game {

const int* KeptChoice::field() const {
    const GameManager& g = GameManager::Instance();
    if (choice == "top") return &g.chosenTop;
    if (choice == "face") return &g.chosenFace;
    if (choice == "pattern") return &g.chosenPattern;
    return nullptr;
}

void KeptChoice::onActivate() {
    if (!field()) {
        engine().logError("KeptChoice on \"" + object().name() + "\": choice \"" + choice +
                          "\" is none of top, face, pattern");
        setEnabled(false);
        return;
    }
    started_ = false;
    follow();
}

void KeptChoice::onFrame() {
    follow();
}

void KeptChoice::follow() {
    const int* value = field();
    if (!value || (started_ && *value == shown_)) return;
    started_ = true;
    shown_ = *value;
    platform::Transform& t = object().transform();
    if (shown_ < 0 || !object().get<platform::Sprite>().show(prefix + std::to_string(shown_))) {
        t.setLocalScale({0, 0, 0});
        return;
    }
    t.setLocalScale({1, 1, 1});
}

} // namespace game
