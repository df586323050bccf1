// The explicit registration list of the game's components, subsystem by subsystem.
#include "core/GameComponents.h"

#include "core/GameManager.h"

#include <nlohmann/json.hpp>

namespace game {

void registerCoreComponents();       // core/, ads/, title and choice controllers
void registerBatterComponents();     // batter/, kitchen and oven controllers
void registerToolComponents();       // tools/, toppings/ToppingScript, mould and frosting controllers
void registerDecorationComponents(); // eating/, face toppings, swing, decoration controller

void registerGameComponents() {
    registerCoreComponents();
    registerBatterComponents();
    registerToolComponents();
    registerDecorationComponents();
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
