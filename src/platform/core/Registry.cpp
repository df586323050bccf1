// Component type registry, field value readers and scene-bound operation calls.
#include "platform/core/Registry.h"

#include "platform/core/Engine.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace platform {

// Looks up component types by name and turns scene-file JSON into typed values, object references
// and operation calls. Types are entered by the templates in the header; their plain fields end in
// readValue or readReference, which throw ContentError without saying which field was wrong, as
// the caller adds that. A call written as text goes through parseOperationCall, which checks it
// against the registry and resolves its object while the scene is read, so that invoke can later
// run the operation by name.
const ComponentType* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::string_view Registry::nameOf(const std::type_info& t) const {
    // The view points into the map's own string, so it is good only while that type's entry is
    // left unchanged.
    auto it = byType_.find(t);
    return it == byType_.end() ? std::string_view("?") : std::string_view(it->second);
}

void Registry::setDumpExtension(const std::string& type, DumpExtension writer) {
    auto it = types_.find(type);
    if (it == types_.end()) throw std::invalid_argument("dump writer for unregistered type \"" + type + "\"");
    // Adding the type again clears its writer, so it has to be set again after that.
    it->second.dump = std::move(writer);
}

void Registry::setDumpSection(const std::string& name, DumpSection writer) {
    if (writer)
        sections_[name] = std::move(writer);
    else
        sections_.erase(name);
}

const DumpSection* Registry::dumpSection(const std::string& name) const {
    auto it = sections_.find(name);
    // The pointer leads into a std::map, so adding other sections does not move it; removing this
    // one does invalidate it.
    return it == sections_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- values

void readValue(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) throw ContentError("expected true or false");
    out = j.get<bool>();
}

void readValue(const nlohmann::json& j, int& out) {
    if (!j.is_number_integer()) throw ContentError("expected a whole number");
    auto v = j.get<long long>();
    // Checked in the wider type before narrowing: 3000000000 is refused instead of wrapping to a
    // negative int.
    if (v < INT32_MIN || v > INT32_MAX) throw ContentError("number out of range");
    out = int(v);
}

void readValue(const nlohmann::json& j, float& out) {
    if (!j.is_number()) throw ContentError("expected a number");
    // A value past a float's range would be infinite in every sum made with it.
    double v = j.get<double>();
    // Written as a negated <= so that NaN, for which comparisons are false, is refused too. 1e39
    // is a valid double but lies past the float limit of about 3.4e38.
    if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        throw ContentError("number out of range");
    out = float(v);
}

void readValue(const nlohmann::json& j, double& out) {
    if (!j.is_number()) throw ContentError("expected a number");
    out = j.get<double>();
}

void readValue(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) throw ContentError("expected text");
    out = j.get<std::string>();
}

void readValue(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) throw ContentError("expected [x, y] or [x, y, z]");
    for (auto& v : j)
        if (!v.is_number()) throw ContentError("expected [x, y] or [x, y, z]");
    // A missing z becomes 0. That suits positions, but readScale has to replace it.
    out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

void readValue(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        // Reads the two digits at that offset as one channel: "80" is 8 * 16 + 0 = 128, which
        // gives 128 / 255, about 0.502. It does no bounds check, so the length must be checked
        // before the first call.
        auto hex = [&](size_t at) {
            auto digit = [](char c) {
                if (c >= '0' && c <= '9') return c - '0';
                c = char(std::tolower(static_cast<unsigned char>(c)));
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                return -1;
            };
            int hi = digit(s[at]), lo = digit(s[at + 1]);
            if (hi < 0 || lo < 0) throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return float(hi * 16 + lo) / 255.0f;
        };
        if (s.size() != 7 && s.size() != 9)
            throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        if (s[0] != '#') throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Without the last two digits the colour is opaque.
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) throw ContentError("expected a colour [r, g, b, a]");
    for (auto& v : j)
        if (!v.is_number()) throw ContentError("expected a colour [r, g, b, a]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

void readValue(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) throw ContentError("expected a list of texts");
    // Filled apart and moved at the end, so a bad element leaves out as it was.
    std::vector<std::string> r;
    for (auto& v : j) {
        if (!v.is_string()) throw ContentError("expected a list of texts");
        r.push_back(v.get<std::string>());
    }
    out = std::move(r);
}

void readValue(const nlohmann::json& j, std::vector<float>& out) {
    if (!j.is_array()) throw ContentError("expected a list of numbers");
    std::vector<float> r;
    for (auto& v : j) {
        if (!v.is_number()) throw ContentError("expected a list of numbers");
        r.push_back(v.get<float>());
    }
    out = std::move(r);
}

void readReference(const nlohmann::json& j, const ReferenceResolver& r, ObjectRef& out) {
    // null is a deliberate "no object" and never reaches the resolver, whereas a name that matches
    // nothing is the resolver's to report.
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) throw ContentError("expected an object name or path");
    out = r.resolve(j.get<std::string>());
}

void readReference(const nlohmann::json& j, const ReferenceResolver& r, std::vector<ObjectRef>& out) {
    if (!j.is_array()) throw ContentError("expected a list of object names or paths");
    std::vector<ObjectRef> refs;
    for (auto& v : j) {
        ObjectRef one;
        // A null element is kept as an empty reference, so the positions in the list match the
        // file.
        readReference(v, r, one);
        refs.push_back(one);
    }
    out = std::move(refs);
}

// ---------------------------------------------------------------- operations

void checkOperation(const Registry& registry, const std::string& type, const std::string& operation,
                    bool hasArgument) {
    const ComponentType* t = registry.find(type);
    if (!t) throw ContentError("unknown component type \"" + type + "\"");
    // op() fills operationTakesInt and operations together, so a name found here is also found by
    // invoke.
    auto it = t->operationTakesInt.find(operation);
    if (it == t->operationTakesInt.end())
        throw ContentError("component type \"" + type + "\" has no operation \"" + operation + "\"");
    // Only a surplus argument is an error. An operation that takes an integer may be called
    // without one and then gets 0.
    if (hasArgument && !it->second)
        throw ContentError("operation \"" + type + "." + operation + "\" takes no argument");
}

OperationCall parseOperationCall(const std::string& text, const ReferenceResolver& resolver) {
    OperationCall call;
    std::string body = text;
    size_t open = body.find('(');
    if (open != std::string::npos) {
        if (body.back() != ')') throw ContentError("bad call \"" + text + "\": missing ')'");
        // In "A/B.Type.op(3)" the bracket is at 11 and the size is 14, so one character is taken
        // from 12: "3".
        std::string arg = body.substr(open + 1, body.size() - open - 2);
        size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(arg, &used);
        } catch (const std::exception&) {
            // Not a number, or too large for an int: a count of 0 makes the check below fail. That
            // check also refuses "3x", where 1 of 2 characters is used, and tests for empty text
            // itself, since 0 used would equal its size.
            used = 0;
        }
        if (arg.empty() || used != arg.size())
            throw ContentError("bad call \"" + text + "\": argument must be a whole number");
        call.argument = value;
        body = body.substr(0, open);
    }
    // Split from the right, so dots in object names stay in the path: "Mr.Fox.Sprite.op" gives
    // path "Mr.Fox", type "Sprite" and operation "op". A dot at 0 is refused first, as lastDot - 1
    // would wrap around.
    size_t lastDot = body.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0)
        throw ContentError("bad call \"" + text + "\": expected Path.Component.operation");
    size_t typeDot = body.rfind('.', lastDot - 1);
    if (typeDot == std::string::npos || typeDot == 0)
        throw ContentError("bad call \"" + text + "\": expected Path.Component.operation");
    call.path = body.substr(0, typeDot);
    call.type = body.substr(typeDot + 1, lastDot - typeDot - 1);
    call.operation = body.substr(lastDot + 1);
    // Checked before the path is resolved, so a wrong type or operation is reported even if the
    // object is not found either.
    checkOperation(resolver.registry(), call.type, call.operation, call.argument.has_value());
    call.target = resolver.resolve(call.path);
    return call;
}

void OperationCall::invoke() const {
    Object& o = target.checked();
    // Looked up at each call, because the component may have been removed since the call was
    // parsed.
    Component* c = o.componentByType(type);
    if (!c) throw MissingComponent("object \"" + o.name() + "\" has no " + type);
    const ComponentType* t = o.engine().registry().find(type);
    if (!t) throw MissingComponent("unknown component type " + type);
    // at() relies on parseOperationCall having checked the name; a call filled in by hand with an
    // unknown operation ends in std::out_of_range.
    t->operations.at(operation)(*c, argument);
}

std::string OperationCall::describe() const {
    // Gives back the form that parseOperationCall reads, with brackets only when there is an
    // argument.
    std::string s = path + "." + type + "." + operation;
    if (argument) s += "(" + std::to_string(*argument) + ")";
    return s;
}

} // namespace platform
