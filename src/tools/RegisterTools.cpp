// Registration of the pointer tools, the cupcake choice component and the mould and frosting
// controllers for scene files: their editor-set fields and scene-bound operations.
#include "platform/core/Registry.h"
#include "scenes/SCript22.h"
#include "scenes/Script2.h"
#include "tools/CollisionEnter.h"
#include "tools/FollowMouse.h"
#include "tools/FollowMouseA.h"
#include "tools/FrameByNumber.h"
#include "tools/RayCastCount50.h"
#include "tools/RaycastCheck50.h"
#include "toppings/ToppingScript.h"

namespace game {

void registerToolComponents(platform::Registry& r) {
    using platform::ObjectRef;
    r.add<FollowMouse>("FollowMouse").field("moveSpeed", &FollowMouse::moveSpeed);
    r.add<FollowMouseA>("FollowMouseA").field("moveSpeed", &FollowMouseA::moveSpeed);
    r.add<CollisionEnter>("CollisionEnter")
        .op("A1", &CollisionEnter::A1)
        .op("A2", &CollisionEnter::A2)
        .op("A3", &CollisionEnter::A3)
        .op("A4", &CollisionEnter::A4);
    r.add<RaycastCheck50>("RaycastCheck50");
    r.add<RayCastCount50>("RayCastCount50");
    r.add<FrameByNumber>("FrameByNumber")
        .field("prefix", &FrameByNumber::prefix)
        .op("show", &FrameByNumber::show);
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
    r.add<SCript22>("SCript22").op("menable", &SCript22::menable).op("next", &SCript22::next);
    r.add<Script2>("Script2")
        .field("Cnva", &Script2::Cnva)
        .op("canenable", &Script2::canenable)
        .op("Cakeess", &Script2::Cakeess)
        .op("fol", &Script2::fol)
        .op("next", &Script2::next)
        .op("reply", &Script2::reply);
}

} // namespace game
