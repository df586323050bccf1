// DelayedCall: waits for its moment in the per-frame step and calls its operation under the
// failure rule. Its "call" and "arg" fields are checked together, whichever the file lists first.
#include "platform/motion/DelayedCall.h"

#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

namespace platform {

// The due frame is set and done_ cleared before onFrame runs, so a delay that rounds to 0 frames
// calls within the activation itself. A delay of 0.5 is due 30 frames later.
void DelayedCall::onActivate() {
    dueFrame_ = engine().frame() + Engine::delayFrames(delay);
    done_ = false;
    onFrame();
}

void DelayedCall::onFrame() {
    if (done_ || engine().frame() < dueFrame_) return;
    // Set before the call, so an operation that fails is not tried again on the next frame.
    done_ = true;
    engine().guard([&] { call.invoke(); });
}

namespace {
constexpr const char* kTwoArguments = "give the argument in \"call\" or \"arg\", not both";
} // namespace

void registerDelayedCall(Registry& registry) {
    registry.add<DelayedCall>("DelayedCall")
        .custom("delay",
                [](DelayedCall& d, const nlohmann::json& j, const ReferenceResolver&) {
                    readValue(j, d.delay);
                    if (d.delay < 0) throw ContentError("must not be negative");
                })
        .custom("call",
                [](DelayedCall& d, const nlohmann::json& j, const ReferenceResolver& r) {
                    std::string text;
                    readValue(j, text);
                    // Parsing replaces the whole call, so an argument that "arg" stored earlier is
                    // set aside here and put back below. It then needs its own check, because the
                    // parsed text held no argument.
                    std::optional<int> arg = d.call.argument;
                    d.call = parseOperationCall(text, r);
                    if (arg && d.call.argument) throw ContentError(kTwoArguments);
                    if (arg) {
                        checkOperation(r.registry(), d.call.type, d.call.operation, true);
                        d.call.argument = arg;
                    }
                })
        .custom("arg", [](DelayedCall& d, const nlohmann::json& j, const ReferenceResolver& r) {
            int value = 0;
            readValue(j, value);
            // An argument found here may come from a "call" such as "Path.Type.operation(3)". An
            // empty operation means "call" has not been read yet, and its reader makes the check.
            if (d.call.argument) throw ContentError(kTwoArguments);
            if (!d.call.operation.empty()) checkOperation(r.registry(), d.call.type, d.call.operation, true);
            d.call.argument = value;
        });
}

} // namespace platform
