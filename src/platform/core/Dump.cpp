// Building and writing the dump. Numbers are written as the shortest text that reads back as the
// same float, so a position of 0.1 dumps as 0.1 and not as its double widening.
#include "platform/core/Dump.h"

#include "platform/core/Engine.h"
#include "platform/core/Output.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <map>

namespace platform {

namespace {

// Goes through text because widening 0.1f directly gives 0.10000000149, while its shortest text
// "0.1" read back as a double prints as 0.1 again.
double clean(float f) {
    if (f == 0) return 0; // also -0
    char text[32];
    // to_chars writes no terminator, so one byte of the buffer is held back for the one strtod
    // needs.
    auto end = std::to_chars(text, text + sizeof text - 1, f).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::json vec(Vec3 v) {
    return {clean(v.x), clean(v.y), clean(v.z)};
}

// Without a registered writer the result stays an empty object, which makeDump turns into an array
// for "overlays".
nlohmann::json section(Engine& engine, const char* name) {
    nlohmann::json out = nlohmann::json::object();
    if (const DumpSection* writer = engine.registry().dumpSection(name)) (*writer)(engine, out);
    return out;
}

nlohmann::json objectEntry(const Registry& registry, const Object& o) {
    const Transform& t = o.transform();
    nlohmann::json entry = {
        {"name", o.name()},
        {"path", o.path()},
        {"tag", o.tag()},
        {"active", o.activeInHierarchy()},
        {"position", vec(t.position())},
        // Angles as one reads them off a dial: in [0, 360).
        {"rotation", vec({wrap360(t.euler().x), wrap360(t.euler().y), wrap360(t.euler().z)})},
        {"scale", vec(t.localScale())}};
    nlohmann::json components = nlohmann::json::array();
    std::map<std::string, bool> written;
    for (auto& c : o.components()) {
        // Skipped before the type is marked as written, so a detached component does not use up
        // its type's single extension call.
        if (!c->isLive()) continue;
        std::string type(c->typeName());
        components.push_back({{"type", type}, {"enabled", c->enabled()}});
        const ComponentType* registered = registry.find(type);
        // Indexing the map inserts false for a type not met before. Further components of that
        // type are still listed under "components" but do not call the extension again.
        if (registered && registered->dump && !written[type]) {
            written[type] = true;
            registered->dump(*c, entry);
        }
    }
    // Set after the extensions have run, so these two keys hold the values from here even if an
    // extension wrote to them.
    entry["components"] = std::move(components);
    entry["children"] = t.childCount();
    return entry;
}

} // namespace

nlohmann::json makeDump(Engine& engine) {
    nlohmann::json objects = nlohmann::json::array();
    engine.forEachObject([&](Object& o) { objects.push_back(objectEntry(engine.registry(), o)); });
    const App& app = engine.app();
    const ParentalGate& gate = app.gate();
    nlohmann::json overlays = section(engine, "overlays");
    if (!overlays.is_array()) overlays = nlohmann::json::array();
    // The gate's answer is filled in only while its question is open and is an empty text
    // otherwise. The JSON type sorts its keys, so the order here does not decide the order in the
    // output.
    return {
        {"seed", engine.seed()},
        {"scene", engine.sceneIndex()},
        {"time", engine.time()},
        {"frame", engine.frame()},
        {"screen", {{"width", engine.camera().screenWidth()}, {"height", engine.camera().screenHeight()}}},
        {"game", section(engine, "game")},
        {"objects", std::move(objects)},
        {"ads", section(engine, "ads")},
        {"overlays", std::move(overlays)},
        {"app",
         {{"quit", app.quitRequested()},
          {"opened", app.openedLinks()},
          {"launched", app.launchedLinks()},
          {"cursorVisible", app.cursorVisible()},
          {"gate",
           {{"open", gate.isOpen()},
            {"answer", gate.isOpen() ? gate.question().answerDigits() : ""},
            {"lockedFor", gate.lockedFor()}}},
          {"settings", {{"effects", app.playerSettings().effects}, {"music", app.playerSettings().music}}}}}};
}

void writeDump(Engine& engine, const std::string& path) {
    // The whole text is built before writeOutput is called, so an exception while dumping, such as
    // for a name that is not valid UTF-8, comes before any writing.
    writeOutput(path, makeDump(engine).dump(2) + "\n", "dump");
}

} // namespace platform
