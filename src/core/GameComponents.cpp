// The explicit registration list of the game's components, subsystem by subsystem.
#include "core/GameComponents.h"

#include "core/GameManager.h"

#include <nlohmann/json.hpp>

namespace game {

void registerCoreComponents(platform::Registry& r);       // core/, ads/, title and choice controllers
void registerBatterComponents(platform::Registry& r);     // batter/, kitchen and oven controllers
void registerToolComponents(platform::Registry& r);       // tools/, toppings/ToppingScript, mould and frosting controllers
void registerDecorationComponents(platform::Registry& r); // eating/, face toppings, swing, decoration controller

void registerGameComponents(platform::Registry& r) {
    registerCoreComponents(r);
    registerBatterComponents(r);
    registerToolComponents(r);
    registerDecorationComponents(r);
}

void dumpGameState(nlohmann::json& out) {
    const GameManager& g = GameManager::Instance();
    out = nlohmann::json{{"check", g.check}, {"A", g.A},
                         {"B", g.B},         {"C", g.C},
                         {"D", g.D},         {"E", g.E},
                         {"F", g.F},         {"EggA", g.EggA},
                         {"EggB", g.EggB},   {"Anim", g.Anim},
                         {"Pipe1", g.Pipe1}, {"Cake", g.Cake},
                         {"cream", g.cream}, {"CountRay", g.CountRay}};
}

} // namespace game
