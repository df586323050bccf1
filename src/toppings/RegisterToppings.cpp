// Registration for scene files of the topping components: the cupcake choice, the face toppings
// and the swing, with their editor-set fields and scene-bound operations.
#include "toppings/RegisterToppings.h"

#include "platform/core/Registry.h"
#include "toppings/KeptChoice.h"
#include "toppings/Rotstion.h"
#include "toppings/ToppingScript.h"
#include "toppings/ToppingScriptA.h"

namespace game {

namespace {
// The template rows are members of the shared base; the registry wants them as the face toppings'.
using TemplateRow = std::vector<platform::ObjectRef> ToppingScriptA::*;
} // namespace

void registerToppingsComponents(platform::Registry& r) {
    using platform::ObjectRef;
    r.add<ToppingScript>("ToppingScript")
        .field<std::vector<ObjectRef>>("topping1", &ToppingScript::topping1)
        .field<std::vector<ObjectRef>>("topping2", &ToppingScript::topping2)
        .field<std::vector<ObjectRef>>("topping3", &ToppingScript::topping3)
        .field<std::vector<ObjectRef>>("topping4", &ToppingScript::topping4)
        .op("ToppinSelect", &ToppingScript::ToppinSelect)
        .op("TopToping", &ToppingScript::TopToping)
        .op("CharToping", &ToppingScript::CharToping)
        .op("PatternToping", &ToppingScript::PatternToping)
        .op("PlaceToppings", &ToppingScript::PlaceToppings)
        .op("Del", &ToppingScript::Del)
        .op("Del1", &ToppingScript::Del1)
        .op("Del2", &ToppingScript::Del2)
        .op("crea", &ToppingScript::crea);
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
    r.add<KeptChoice>("KeptChoice").field("choice", &KeptChoice::choice).field("prefix", &KeptChoice::prefix);
}

} // namespace game
