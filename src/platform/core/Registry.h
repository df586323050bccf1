// The component registry of one engine: every component type that scene files may name, with its
// editor-set fields, its scene-bound operations (no argument or one integer) and what the dump writes
// of it, and the dump's top-level sections. Registration is an explicit list
// (registerPlatformComponents, the game's registerGameComponents), never static self-registration.
#pragma once

#include "platform/core/Dump.h"
#include "platform/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Registry;

// Resolves object references of a scene file while it is built ("Name" or "Path/To/Name").
class ReferenceResolver {
  public:
    // registry: the component types that operation calls in the file are checked against; it must
    // outlive the resolver.
    explicit ReferenceResolver(const Registry& registry) : registry_(registry) {}
    virtual ~ReferenceResolver() = default;
    // Throws ContentError when nothing matches.
    virtual ObjectRef resolve(const std::string& reference) const = 0;
    const Registry& registry() const { return registry_; }

  private:
    const Registry& registry_;
};

// A call of a scene-bound operation: "Path.Type.operation" with an optional integer.
struct OperationCall {
    ObjectRef target; // object carrying the component
    std::string path; // as written, for messages
    std::string type; // component type name
    std::string operation;
    std::optional<int> argument;

    // Runs the operation on the first enabled-or-not component of that type on target; throws
    // MissingObject / MissingComponent when they are gone (callers run it under the failure rule).
    void invoke() const;
    std::string describe() const;
};

// Parses "Path.Type.op" or "Path.Type.op(3)" (argument may also come separately); throws
// ContentError with a reason. The path is resolved, and the operation checked, through the resolver.
OperationCall parseOperationCall(const std::string& text, const ReferenceResolver& resolver);
// Checks that Type is registered in registry and has that operation; throws ContentError.
void checkOperation(const Registry& registry, const std::string& type, const std::string& operation,
                    bool hasArgument);

using FieldReader = std::function<void(Component&, const nlohmann::json&, const ReferenceResolver&)>;
using Operation = std::function<void(Component&, std::optional<int>)>;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> make;
    // Copy of a component with its settings (nullptr for types that cannot be copied).
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    std::map<std::string, FieldReader> fields;
    std::map<std::string, Operation> operations;
    std::map<std::string, bool> operationTakesInt;
    // The type's part of its object's dump entry; empty: type and enabled flag only.
    DumpExtension dump;
};

// Field value readers; each throws ContentError("expected ...") on a value of the wrong type.
void readValue(const nlohmann::json& j, bool& out);
void readValue(const nlohmann::json& j, int& out);
void readValue(const nlohmann::json& j, float& out);
void readValue(const nlohmann::json& j, double& out);
void readValue(const nlohmann::json& j, std::string& out);
void readValue(const nlohmann::json& j, Vec3& out);
void readValue(const nlohmann::json& j, Color& out);
void readValue(const nlohmann::json& j, std::vector<std::string>& out);
void readValue(const nlohmann::json& j, std::vector<float>& out);
void readReference(const nlohmann::json& j, const ReferenceResolver& r, ObjectRef& out);
void readReference(const nlohmann::json& j, const ReferenceResolver& r, std::vector<ObjectRef>& out);

class Registry {
  public:
    template <class T> class Builder {
      public:
        explicit Builder(ComponentType& t) : t_(t) {}
        // A plain field (bool, int, float, double, text, Vec3, Color, lists of texts or numbers)
        // or an object reference (ObjectRef or a list of them).
        template <class V> Builder& field(const std::string& name, V T::*member) {
            t_.fields[name] = [member](Component& c, const nlohmann::json& j, const ReferenceResolver& r) {
                V& dst = static_cast<T&>(c).*member;
                if constexpr (std::is_same_v<V, ObjectRef> || std::is_same_v<V, std::vector<ObjectRef>>)
                    readReference(j, r, dst);
                else
                    readValue(j, dst);
            };
            return *this;
        }
        // A field read by custom code (for structured values).
        Builder& custom(const std::string& name,
                        std::function<void(T&, const nlohmann::json&, const ReferenceResolver&)> f) {
            t_.fields[name] = [f](Component& c, const nlohmann::json& j, const ReferenceResolver& r) {
                f(static_cast<T&>(c), j, r);
            };
            return *this;
        }
        Builder& op(const std::string& name, void (T::*fn)()) {
            t_.operations[name] = [fn](Component& c, std::optional<int>) { (static_cast<T&>(c).*fn)(); };
            t_.operationTakesInt[name] = false;
            return *this;
        }
        Builder& op(const std::string& name, void (T::*fn)(int)) {
            t_.operations[name] = [fn](Component& c, std::optional<int> a) {
                (static_cast<T&>(c).*fn)(a.value_or(0));
            };
            t_.operationTakesInt[name] = true;
            return *this;
        }

      private:
        ComponentType& t_;
    };

    // Registers T under name (again: replaces the earlier entry).
    template <class T> Builder<T> add(const std::string& name) {
        ComponentType& t = types_[name];
        t.name = name;
        t.type = typeid(T);
        t.make = [] { return Component::make<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            t.clone = [](const Component& c) { return Component::make<T>(static_cast<const T&>(c)); };
        else
            t.clone = nullptr;
        t.fields.clear();
        t.operations.clear();
        t.operationTakesInt.clear();
        t.dump = nullptr;
        byType_[typeid(T)] = name;
        return Builder<T>(t);
    }
    const ComponentType* find(const std::string& name) const;
    // Registered name of a C++ type, "?" if none.
    std::string_view nameOf(const std::type_info& t) const;

    // Sets the dump writer of a registered type (an empty writer removes it); throws
    // std::invalid_argument for a type not registered.
    void setDumpExtension(const std::string& type, DumpExtension writer);
    // Sets the writer of a top-level dump section ("game", "ads"); an empty writer removes it.
    void setDumpSection(const std::string& name, DumpSection writer);
    // The section's writer, or nullptr while none is set.
    const DumpSection* dumpSection(const std::string& name) const;

  private:
    std::map<std::string, ComponentType> types_;
    std::unordered_map<std::type_index, std::string> byType_;
    std::map<std::string, DumpSection> sections_;
};

// The platform's own components (Collider as "BoxCollider", Sprite, Button, ...) with their dump
// writers. Every engine's registry starts with them.
void registerPlatformComponents(Registry& registry);

} // namespace platform
