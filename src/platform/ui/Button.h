// The button component: fires its bindings to scene-bound operations when the pointer is released
// over it after being pressed on it. Overlay buttons are hit through their size (see Canvas.h);
// world buttons through their object's collider. Switching the component off disables the button.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace platform {

class Button : public Component {
  public:
    std::vector<OperationCall> bindings; // called in order when the button fires
    Vec3 size{100, 100, 0};              // overlay hit area in local units, centred on the object

    // Calls every binding in order, each under the failure rule (a failing one does not stop the
    // others).
    void fire();

    void onPointerDown() override;
    void onPointerUp() override;

    // Scene-file field "bindings": [{"call": "Holder.Script33.BtnMove"}, {"call": "A.B.op", "arg": 3}].
    static void readBindings(Button& b, const nlohmann::json& j, const ReferenceResolver& r);

  private:
    bool pressed_ = false;
};

// Reads one binding, {"call": "Path.Type.operation", "arg": 3} or the text alone (the argument may
// also be written "op(3)"); throws ContentError naming what is wrong.
OperationCall readOperationCall(const nlohmann::json& j, const ReferenceResolver& r);

} // namespace platform
