// The explicit registration list of the game's components, folder by folder, and the game's section
// of a run's dump. The one place that knows every game folder.
#include "game/GameComponents.h"

#include "ads/RegisterAds.h"
#include "batter/RegisterBatter.h"
#include "core/GameManager.h"
#include "core/RegisterCore.h"
#include "delight/RegisterDelight.h"
#include "eating/RegisterEating.h"
#include "scenes/RegisterScenes.h"
#include "tools/RegisterTools.h"
#include "toppings/RegisterToppings.h"

#include <nlohmann/json.hpp>

namespace game {

// Passes one registry through the register function of each listed folder in turn and, separately,
// turns the GameManager's state into JSON for a dump. The two functions share no data. A new
// component folder needs its call in this list, or its types stay unknown to the registry.
void registerGameComponents(platform::Registry& registry) {
    registerCoreComponents(registry);
    registerAdsComponents(registry);
    registerBatterComponents(registry);
    registerToppingsComponents(registry);
    registerToolsComponents(registry);
    registerEatingComponents(registry);
    registerScenesComponents(registry);
    registerDelightComponents(registry);
}

void dumpGameState(nlohmann::json& out) {
    const GameManager& g = GameManager::Instance();
    // Each inner pair starts with a string, so nlohmann::json builds an object, not an array of
    // arrays. The assignment replaces whatever out held, so a caller's own keys must go in
    // afterwards or into another node.
    out = nlohmann::json{{"check", g.check},
                         {"A", g.A},
                         {"B", g.B},
                         {"C", g.C},
                         {"D", g.D},
                         {"E", g.E},
                         {"F", g.F},
                         {"EggA", g.EggA},
                         {"EggB", g.EggB},
                         {"Anim", g.Anim},
                         {"Pipe1", g.Pipe1},
                         {"Cake", g.Cake},
                         {"cream", g.cream},
                         {"CountRay", g.CountRay},
                         {"chosenTop", g.chosenTop},
                         {"chosenFace", g.chosenFace},
                         {"chosenPattern", g.chosenPattern},
                         {"allEaten", g.allEaten}};
}

} // namespace game
