// Button press tracking, firing, and the binding reader shared with keyframe events.
#include "platform/ui/Button.h"

#include "platform/core/JsonFields.h"

namespace platform {

void Button::fire() {
    auto keep = self<Button>();
    // Iterates over a copy, so an operation that changes this button's bindings cannot disturb the
    // loop.
    std::vector<OperationCall> calls = bindings;
    for (const OperationCall& call : calls)
        engine().guard([&] { call.invoke(); });
}

void Button::onPointerDown() {
    pressed_ = true;
}

void Button::onPointerUp() {
    // A release counts only after a press on this button, and the flag is cleared even when the
    // pointer has moved off, so one press fires at most once.
    if (!pressed_) return;
    pressed_ = false;
    const Input& in = engine().input();
    if (engine().hitTest(in.x, in.y) == &object()) fire();
}

void Button::readBindings(Button& b, const nlohmann::json& j, const ReferenceResolver& r) {
    if (!j.is_array()) throw ContentError("expected a list of bindings");
    std::vector<OperationCall> calls;
    for (const nlohmann::json& entry : j)
        calls.push_back(readOperationCall(entry, r));
    // Assigned only after every entry has been read: a bad entry throws and leaves the old
    // bindings in place.
    b.bindings = std::move(calls);
}

OperationCall readOperationCall(const nlohmann::json& j, const ReferenceResolver& r) {
    if (j.is_string()) return parseOperationCall(j.get<std::string>(), r);
    JsonFields in(j, "binding", {"call", "arg"});
    std::string text;
    in.require("call", text);
    in.rename("binding \"" + text + "\"");
    int argument = 0;
    bool hasArgument = in.read("arg", argument);
    // Refuses "op(3)" combined with an "arg" field, even when both give the same number.
    if (hasArgument && text.find('(') != std::string::npos) in.fail("argument given twice");
    OperationCall call = parseOperationCall(text, r);
    if (hasArgument) {
        // The text was parsed without an argument, so the operation is checked again now that one
        // is supplied.
        checkOperation(r.registry(), call.type, call.operation, true);
        call.argument = argument;
    }
    return call;
}

} // namespace platform
