// Scene files: parsing and validating into a scratch tree (fields applied to throwaway components,
// references resolved against the parsed tree), then building the objects from that tree.
#include "platform/core/SceneFile.h"

#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

using nlohmann::json;

// Turns a scene's JSON into engine objects in two stages, so that content errors show up before
// anything is created. prepareText parses the text into a Node tree, indexes it by path and name,
// then tries each component field on a throwaway component, with a resolver that only checks that
// the named objects exist. build walks the same tree twice, making the objects first and their
// components second, now with a resolver that returns real objects. Prepared carries the tree and
// the JSON it points into from one stage to the other.
struct ComponentEntry {
    // Points into the registry's std::map, where adding other types does not move it. The registry
    // must outlive the prepared scene.
    const ComponentType* type = nullptr;
    bool enabled = true;
    json fields; // the entry without "type" and "enabled"
};

// One object of the file. The index in Prepared holds addresses of nodes, so no children list may
// grow or be reordered once index has run.
struct Node {
    std::string name, path, tag = "Untagged";
    bool active = true;
    int layer = 0;
    Vec3 position{}, rotation{}, scale{1, 1, 1};
    // Points into Prepared::document and is read after the whole tree has been parsed; null when
    // the object lists no components.
    const json* componentsJson = nullptr;
    std::vector<ComponentEntry> components;
    std::vector<Node> children;
    // Set by build: the object made, or the kept object standing for it.
    ObjectRef made;
    // Also set on all nodes below a kept one, so build creates nothing inside a kept subtree.
    bool kept = false;
};

// Ties together data that point at each other: nodes point into document, and the two maps point
// into roots. A copy would still point into the original, so it stays in one place on the heap.
struct Prepared : PreparedScene {
    json document;
    std::string source;
    // Unset when the file does not give it; build then leaves the engine's camera value alone.
    std::optional<float> cameraSize;
    std::optional<Vec3> cameraPosition;
    std::vector<Node> roots;
    std::unordered_map<std::string, Node*> byPath;
    // Holds all nodes with a name, not just one, so that findNode can tell an ambiguous name from
    // a unique one.
    std::unordered_map<std::string, std::vector<Node*>> byName;
};

// Builds messages such as: 1-menu.json: object "A/B": field "layer": expected a whole number. An
// empty where drops the middle part.
[[noreturn]] void fail(const Prepared& p, const std::string& where, const std::string& what) {
    throw ContentError(oneLine(p.source + ": " + (where.empty() ? "" : where + ": ") + what));
}

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Runs a field reader, turning its failure into a message naming the field.
template <class F>
void readField(const Prepared& p, const std::string& where, const std::string& key, F&& f) {
    // Catches std::exception, not just ContentError, so a JSON library error or one from a custom
    // reader also gets the file, object and field in front of it.
    try {
        f();
    } catch (const std::exception& e) {
        fail(p, where, "field " + quote(key) + ": " + e.what());
    }
}

void readScale(const json& j, Vec3& out) {
    // A single number scales all axes alike: 2 gives 2, 2, 2.
    if (j.is_number()) {
        float s = j.get<float>();
        out = {s, s, s};
        return;
    }
    readValue(j, out);
    // readValue fills a missing z with 0, which would flatten the object: [2, 3] has to mean 2, 3,
    // 1.
    if (j.size() == 2) out.z = 1;
}

// ---------------------------------------------------------------- parsing

void parseObjects(Prepared& p, const json& list, const std::string& parentPath, std::vector<Node>& out);

// Children within children go no deeper than this: the file is read (and its objects later made
// and destroyed) by recursion, which a file nested thousands deep would run out of stack.
constexpr long kDeepestNesting = 200;

Node parseObject(Prepared& p, const json& j, const std::string& parentPath, size_t index) {
    // Used until the name is known. Counts from 1, as in: object #1 at the root.
    std::string label = "object #" + std::to_string(index + 1) +
                        (parentPath.empty() ? " at the root" : " under " + quote(parentPath));
    if (!j.is_object()) fail(p, label, "expected an object");
    // Names cannot contain '/', so the slashes count the levels: under "A" there are none, giving
    // depth 2; under "A/B" there is one, giving 3. The test comes before the children are read,
    // which is what stops the recursion.
    long depth = parentPath.empty() ? 1 : std::count(parentPath.begin(), parentPath.end(), '/') + 2;
    if (depth > kDeepestNesting)
        fail(p, label, "nested deeper than " + std::to_string(kDeepestNesting) + " levels");
    Node n;
    // Read ahead of the other fields, because their error messages and the children's paths are
    // built from it.
    auto name = j.find("name");
    if (name == j.end()) fail(p, label, "field \"name\": missing");
    readField(p, label, "name", [&] {
        readValue(*name, n.name);
        if (n.name.empty()) throw ContentError("must not be empty");
        if (n.name.find('/') != std::string::npos) throw ContentError("must not contain '/'");
    });
    n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    std::string where = "object " + quote(n.path);

    const json* children = nullptr;
    for (auto& [key, value] : j.items()) {
        readField(p, where, key, [&, &value = value, &key = key] {
            if (key == "name") return;
            if (key == "tag") return readValue(value, n.tag);
            if (key == "active") return readValue(value, n.active);
            if (key == "layer") return readValue(value, n.layer);
            if (key == "position") return readValue(value, n.position);
            if (key == "rotation") return readValue(value, n.rotation);
            if (key == "scale") return readScale(value, n.scale);
            if (key == "components" || key == "children") {
                // Both lists are only remembered here. Components may refer to objects further on
                // in the file, so they wait until the whole tree is indexed.
                if (!value.is_array()) throw ContentError("expected a list");
                (key == "components" ? n.componentsJson : children) = &value;
                return;
            }
            throw ContentError("unknown field");
        });
    }
    // Done outside the loop, so that the object's own fields are checked first and an error in a
    // child is not wrapped in this object's "children" field message.
    if (children) parseObjects(p, *children, n.path, n.children);
    return n;
}

void parseObjects(Prepared& p, const json& list, const std::string& parentPath, std::vector<Node>& out) {
    std::unordered_set<std::string> names;
    names.reserve(list.size());
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        Node n = parseObject(p, list[i], parentPath, i);
        // Siblings with different names are enough to make every path in the file unique, so index
        // never overwrites an entry of byPath.
        if (!names.insert(n.name).second) fail(p, "object " + quote(n.path), "two objects have this path");
        out.push_back(std::move(n));
    }
}

// Takes the addresses of nodes, so it must run after parsing has finished: until then nodes are
// still being moved into their parents' lists.
void index(Prepared& p, std::vector<Node>& nodes) {
    for (Node& n : nodes) {
        p.byPath[n.path] = &n;
        p.byName[n.name].push_back(&n);
        index(p, n.children);
    }
}

void parseCamera(Prepared& p, const json& j) {
    if (!j.is_object()) fail(p, "", "field \"camera\": expected an object");
    for (auto& [key, value] : j.items())
        readField(p, "camera", key, [&, &value = value, &key = key] {
            if (key == "size") {
                float size = 0;
                readValue(value, size);
                // The negated test refuses 0 and negative sizes, and NaN as well.
                if (!(size > 0)) throw ContentError("must be more than 0");
                p.cameraSize = size;
            } else if (key == "position") {
                Vec3 v;
                readValue(value, v);
                // With two numbers z is set to 0; it is not left at the camera's present value.
                p.cameraPosition = v;
            } else {
                throw ContentError("unknown field");
            }
        });
}

// ---------------------------------------------------------------- references

// The node a reference names: its path, else a name only one node bears. Throws for an ambiguous name.
const Node* findNode(const Prepared& p, const std::string& ref) {
    // The path goes first, and a root's path is its bare name: "Hud" means the root Hud even when
    // deeper objects are called Hud too.
    if (auto it = p.byPath.find(ref); it != p.byPath.end()) return it->second;
    // A reference with a slash must be the full path from the root; the tail of a path does not
    // match.
    if (ref.find('/') != std::string::npos) return nullptr;
    auto it = p.byName.find(ref);
    if (it == p.byName.end()) return nullptr;
    if (it->second.size() > 1)
        throw ContentError(quote(ref) + " names " + std::to_string(it->second.size()) +
                           " objects; write its path");
    return it->second.front();
}

// An object kept across loads (or one of its descendants) by current path or name. Only the kept
// subtrees are walked: a file's references never scan every object of the engine.
ObjectRef findKept(const Engine& engine, const std::string& ref) {
    // A bare name is compared with each object's name, a reference with a slash with its path
    // alone. The walk goes depth first and stops at the first match, so unlike findNode it does
    // not report duplicates.
    bool byName = ref.find('/') == std::string::npos;
    Object* found = nullptr;
    auto visit = [&](auto& self, Object& o) -> void {
        if (found) return;
        if ((byName && o.name() == ref) || o.path() == ref) return void(found = &o);
        for (Object* child : o.transform().children())
            self(self, *child);
    };
    for (Object* root : engine.keptRoots())
        visit(visit, *root);
    // With no match this is a null pointer, and so an empty reference, which the resolvers test as
    // false.
    return found;
}

// While validating: the parsed tree stands for the objects, which do not exist yet.
class ScratchResolver : public ReferenceResolver {
  public:
    ScratchResolver(const Prepared& p, const Engine& e, const Registry& r)
        : ReferenceResolver(r), p_(p), e_(e) {}
    ObjectRef resolve(const std::string& ref) const override {
        // Success without an object: readers run during validation get an empty reference for
        // anything in the file itself. The file is searched before the kept objects, so its own
        // object wins over a kept one of the same name.
        if (findNode(p_, ref)) return {};
        if (ObjectRef kept = findKept(e_, ref)) return kept;
        throw ContentError("no object " + quote(ref));
    }

  private:
    const Prepared& p_;
    const Engine& e_;
};

// Used by build, when the objects exist. Where ScratchResolver throws for an unknown name, this
// returns a missing reference carrying the reason, since objects can disappear between preparing
// and building.
class BuildResolver : public ReferenceResolver {
  public:
    BuildResolver(const Prepared& p, const Engine& e, const Registry& r)
        : ReferenceResolver(r), p_(p), e_(e) {}
    ObjectRef resolve(const std::string& ref) const override {
        // A node has no object here when it is kept but its object is no longer recorded in made_.
        if (const Node* n = findNode(p_, ref))
            return n->made ? n->made : ObjectRef::missing("no object " + quote(ref));
        if (ObjectRef kept = findKept(e_, ref)) return kept;
        return ObjectRef::missing("no object " + quote(ref));
    }

  private:
    const Prepared& p_;
    const Engine& e_;
};

// ---------------------------------------------------------------- components

void parseComponents(Prepared& p, const ReferenceResolver& resolver, Node& n) {
    std::string where = "object " + quote(n.path);
    if (n.componentsJson) {
        const json& list = *n.componentsJson;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string label = "component #" + std::to_string(i + 1);
            if (!c.is_object()) fail(p, where, label + ": expected an object");
            auto type = c.find("type");
            if (type == c.end()) fail(p, where, label + ": field \"type\": missing");
            if (!type->is_string()) fail(p, where, label + ": field \"type\": expected text");
            std::string typeName = type->get<std::string>();
            std::string at = where + ": component " + typeName;
            ComponentEntry entry;
            entry.type = resolver.registry().find(typeName);
            if (!entry.type) fail(p, at, "unknown component type");
            // Takes the field values for checking only: it is not added to any object and is
            // dropped at the end of this round.
            std::shared_ptr<Component> scratch = entry.type->make();
            entry.fields = json::object();
            for (auto& [key, value] : c.items()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    readField(p, at, key, [&, &value = value] { readValue(value, entry.enabled); });
                    continue;
                }
                auto reader = entry.type->fields.find(key);
                if (reader == entry.type->fields.end())
                    fail(p, at, "field " + quote(key) + ": unknown field");
                // The same reader runs again in build, on the real component. Running it here
                // first brings out wrong values while the old state is still untouched.
                readField(p, at, key, [&, &value = value] { reader->second(*scratch, value, resolver); });
                // A copy without "type" and "enabled", so build can pass each key straight to a
                // field reader.
                entry.fields[key] = value;
            }
            n.components.push_back(std::move(entry));
        }
    }
    for (Node& child : n.children)
        parseComponents(p, resolver, child);
}

} // namespace

// ---------------------------------------------------------------- SceneFiles

SceneFiles::SceneFiles(const Engine& engine, const Registry& registry, std::string assetsDir)
    : engine_(engine), registry_(registry), assetsDir_(std::move(assetsDir)) {}

std::string SceneFiles::fileFor(int index) const {
    namespace fs = std::filesystem;
    std::string folder = assetsDir_ + "/scenes";
    // The dash is part of the prefix, so scene 1 finds "1-menu.json" but not "10-menu.json".
    std::string prefix = std::to_string(index) + "-";
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing. An error partway
    // also ends the loop, so ec is tested before the result: otherwise an unreadable folder would
    // look like an empty one.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && it->path().extension() == ".json") found.push_back(name);
    }
    if (ec) throw ContentError(folder + ": cannot read the scene folder");
    if (found.empty()) throw ContentError(folder + ": no scene file " + quote(prefix + "*.json"));
    // Directory order is not defined; sorting makes the message below name the same two files each
    // time.
    std::sort(found.begin(), found.end());
    if (found.size() > 1)
        throw ContentError(folder + ": two files for scene " + std::to_string(index) + ": " + found[0] +
                           " and " + found[1]);
    return folder + "/" + found[0];
}

std::unique_ptr<PreparedScene> SceneFiles::prepare(int index) {
    std::string path = fileFor(index);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot read the file");
    std::stringstream text;
    // An empty file gives empty text, which prepareText then refuses as invalid JSON.
    text << in.rdbuf();
    return prepareText(text.str(), path);
}

std::unique_ptr<PreparedScene> SceneFiles::prepareText(std::string_view text,
                                                       const std::string& source) const {
    auto p = std::make_unique<Prepared>();
    p->source = source;
    try {
        p->document = json::parse(text);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without its tag;
        // also a number too large for a double ("[json.exception.out_of_range.406] ...").
        std::string what = e.what();
        if (size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        fail(*p, "", "not valid JSON: " + what);
    }
    const json& doc = p->document;
    if (!doc.is_object()) fail(*p, "", "expected an object with \"camera\" and \"objects\"");
    for (auto& [key, value] : doc.items()) {
        if (key == "camera") {
            parseCamera(*p, value);
        } else if (key == "objects") {
            if (!value.is_array()) fail(*p, "", "field \"objects\": expected a list");
            parseObjects(*p, value, "", p->roots);
        } else {
            fail(*p, "", "field " + quote(key) + ": unknown field");
        }
    }
    // Has to stand between the two passes: after the last object is parsed, and before components
    // look up references.
    index(*p, p->roots);
    ScratchResolver scratch(*p, engine_, registry_);
    for (Node& n : p->roots)
        parseComponents(*p, scratch, n);
    return p;
}

void SceneFiles::build(Engine& engine, int index, PreparedScene& scene) {
    // Unchecked cast: the scene must come from prepare or prepareText.
    auto& p = static_cast<Prepared&>(scene);
    // Drops entries whose reference no longer holds an object, so that the map does not grow with
    // each load.
    std::erase_if(made_, [](const auto& entry) { return !entry.second; });
    if (p.cameraSize) engine.camera().size = *p.cameraSize;
    if (p.cameraPosition) engine.camera().position = *p.cameraPosition;

    // Objects first, so that every reference finds its object.
    auto makeTree = [&](auto& self, Node& n, Object* parent, bool keptAbove) -> void {
        // Keeping is inherited: below a kept object everything counts as kept, whatever
        // keptFromScene would say of it.
        n.kept = keptAbove || engine.keptFromScene(index, n.path);
        if (n.kept) {
            // A kept object is found by the scene and path it was first built from, not by its
            // present name or parent. If it is not found, made stays empty and references to it
            // come out as missing.
            auto it = made_.find({index, n.path});
            if (it != made_.end()) n.made = it->second;
        } else {
            Object& o = *engine.create(n.name, parent);
            o.setTag(n.tag);
            o.setLayer(n.layer);
            o.transform().setLocalPosition(n.position);
            o.transform().setLocalEuler(n.rotation);
            o.transform().setLocalScale(n.scale);
            o.transform().clearChanged();
            o.setActive(n.active);
            engine.markSceneOrigin(o, index, n.path);
            // Building the same scene again replaces the entry, so a path leads to the object made
            // last.
            made_[{index, n.path}] = &o;
            n.made = &o;
        }
        // Under a kept node the parent may be null, which does no harm: its children are kept as
        // well and never reach create.
        for (Node& child : n.children)
            self(self, child, n.made.get(), n.kept);
    };
    for (Node& n : p.roots)
        makeTree(makeTree, n, nullptr, false);

    BuildResolver resolver(p, engine, registry_);
    auto addComponents = [&](auto& self, Node& n) -> void {
        // Leaves out the whole subtree, which is right because the flag is inherited. The kept
        // objects go on with the components and values they have.
        if (n.kept) return;
        for (ComponentEntry& entry : n.components) {
            std::shared_ptr<Component> c = entry.type->make();
            // Keys come in the JSON library's sorted order, not the file's, so a reader must not
            // count on another field having been read before it.
            for (auto& [key, value] : entry.fields.items())
                engine.guard(
                    [&, &key = key, &value = value] { entry.type->fields.at(key)(*c, value, resolver); });
            // Set after the fields and before attaching, so the object receives a component that
            // already has its values and its enabled flag.
            c->setEnabled(entry.enabled);
            n.made->addComponent(std::move(c));
        }
        for (Node& child : n.children)
            self(self, child);
    };
    for (Node& n : p.roots)
        addComponents(addComponents, n);
}

} // namespace platform
