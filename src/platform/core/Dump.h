// The run's dump: one JSON object describing the engine's state (scene, time, frame, the game's
// section, every object of the loaded scenes, the adverts' section, the application). Facilities
// that know more about their components or sections hook in here; this file depends on none of them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace platform {

class Component;
class Engine;

// Writes a component's part of its object's entry (a Sprite writes entry["sprite"]). Called for the
// first component of the type on each object, enabled or not. Set on the engine's Registry.
using DumpExtension = std::function<void(const Component& component, nlohmann::json& entry)>;

// Writes a top-level section ("game", "ads", "overlays"); the section is {} ("overlays": []) while
// the engine's Registry has no writer for it.
using DumpSection = std::function<void(Engine& engine, nlohmann::json& section)>;

// The dump of the engine as it is now.
nlohmann::json makeDump(Engine& engine);
// Writes makeDump to a file ("-": standard output) through writeOutput; throws OutputError naming
// the file when it cannot be written in full.
void writeDump(Engine& engine, const std::string& path);

} // namespace platform
