// Registration of the decoration scene's components for scene files: the face toppings, the swing,
// the two eating components and the decoration scene controller.
#include "eating/EatRect.h"
#include "eating/EatScript.h"
#include "platform/core/Registry.h"
#include "scenes/Script3.h"
#include "toppings/Rotstion.h"
#include "toppings/ToppingScriptA.h"

namespace game {

namespace {
// The template rows are members of the shared base; the registry wants them as the face toppings'.
using TemplateRow = std::vector<platform::ObjectRef> ToppingScriptA::*;
} // namespace

void registerDecorationComponents(platform::Registry& r) {
    r.add<ToppingScriptA>("ToppingScriptA")
        .field("topping1", TemplateRow(&ToppingScriptA::topping1))
        .field("topping2", TemplateRow(&ToppingScriptA::topping2))
        .field("topping3", TemplateRow(&ToppingScriptA::topping3))
        .field("topping4", TemplateRow(&ToppingScriptA::topping4))
        .op("ToppinSelect", &ToppingScriptA::ToppinSelect)
        .op("CreamToping", &ToppingScriptA::CreamToping)
        .op("EyeToping", &ToppingScriptA::EyeToping)
        .op("EarToping", &ToppingScriptA::EarToping)
        .op("PlaceToppings", &ToppingScriptA::PlaceToppings)
        .op("crea", &ToppingScriptA::crea);
    r.add<Rotstion>("Rotstion")
        .field("rotationvalue", &Rotstion::rotationvalue)
        .field("time", &Rotstion::time);
    r.add<EatRect>("EatRect");
    r.add<EatScript>("EatScript");
    r.add<Script3>("Script3")
        .field("Panels", &Script3::Panels)
        .op("btnenable", &Script3::btnenable)
        .op("AAA", &Script3::AAA)
        .op("BBB", &Script3::BBB)
        .op("CCC", &Script3::CCC)
        .op("H", &Script3::H)
        .op("C", &Script3::C)
        .op("E", &Script3::E)
        .op("EA", &Script3::EA)
        .op("next", &Script3::next)
        .op("music", &Script3::music)
        .op("enabanima", &Script3::enabanima)
        .op("Re", &Script3::Re)
        .op("home", &Script3::home)
        .op("reply", &Script3::reply)
        .op("rate", &Script3::rate);
}

} // namespace game
