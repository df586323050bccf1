// Scene files: the SceneSource that reads `<assets>/scenes/<n>-<role>.json`, validates the whole
// file into a scratch structure without touching the engine, and then builds its objects. Knows the
// file format below and nothing of the components beyond what the Registry says of them.
//
// A scene file is one JSON object:
//   {
//     "camera": {"size": 5, "position": [0, 0, -10]},     optional; half the safe area's height (Camera.h)
//     "objects": [                                         the scene's root objects, in order
//       {"name": "Holder",                                 required; text without '/', unique among
//                                                          its siblings
//        "tag": "Untagged", "active": true, "layer": 0,    optional, these are the defaults
//        "position": [0, 0, 0],                            local; [x, y] means z = 0
//        "rotation": [0, 0, 0],                            local Euler degrees
//        "scale": [1, 1, 1],                               local; [x, y] means z = 1, a number is uniform
//        "components": [
//          {"type": "Drag", "enabled": true,               "enabled" is optional (default true)
//           "speed": 2, "target": "Bowl"}                  every other key is a field of the type
//        ],
//        "children": [ ...objects... ]}
//     ]
//   }
// Object references in fields are a path from the file's root ("Holder/Milk") or a name that only
// one object of the file bears ("Milk"); the path wins when both match. A reference that matches
// nothing in the file may name an object kept across loads (by its current path or name).
// Subtrees still kept from an earlier load of the same file are not made again. The overlay is an
// object like the others, carrying a Canvas component.
#pragma once

#include "platform/core/Engine.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Registry;

class SceneFiles : public SceneSource {
  public:
    // Reads scene files from assetsDir/scenes, with the component types of registry. The engine is
    // only read while preparing (for objects kept across loads); both must outlive the source.
    SceneFiles(const Engine& engine, const Registry& registry, std::string assetsDir);

    // Finds the file whose name starts with "<index>-" and validates it; throws ContentError with
    // one line naming the file, the object and the field.
    std::unique_ptr<PreparedScene> prepare(int index) override;
    // The same for a file's text; source names the file in messages.
    std::unique_ptr<PreparedScene> prepareText(std::string_view text, const std::string& source) const;
    // Makes the objects of a prepared scene; cannot fail (a field that fails anyway is logged as an
    // error under the failure rule).
    void build(Engine& engine, int index, PreparedScene& scene) override;

    // Path of the scene file for a build index; throws ContentError when there is none or two.
    std::string fileFor(int index) const;

  private:
    const Engine& engine_;
    const Registry& registry_;
    std::string assetsDir_;
    // Every object made, by (file index, path in the file): a subtree skipped because it is kept
    // resolves its references through here.
    std::map<std::pair<int, std::string>, ObjectRef> made_;
};

} // namespace platform
