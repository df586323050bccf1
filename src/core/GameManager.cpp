// Lazy creation of the game-state record.
#include "core/GameManager.h"

namespace game {

GameManager* GameManager::instance = nullptr;

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();
    return *instance;
}

void GameManager::discardForTests() {
    delete instance;
    instance = nullptr;
}

} // namespace game
