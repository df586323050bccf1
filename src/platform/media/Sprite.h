// Sprites: the sprite collection (frame name -> texture region, read from the art build's frame
// index) and the Sprite component that shows one frame by name with a sorting order and a colour.
// Drawing belongs to the renderer; this file only keeps what it needs.
#pragma once

#include "platform/core/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class ReferenceResolver;

// One frame of the collection: a region of a texture and its natural size.
struct SpriteFrame {
    std::string name;
    std::string texture;                     // image file path, resolved against the index's folder
    int x = 0, y = 0, width = 0, height = 0; // region in pixels, from the texture's top-left corner
    float pixelsPerUnit = 100;

    // Natural size in local units.
    Vec3 size() const { return {float(width) / pixelsPerUnit, float(height) / pixelsPerUnit, 0}; }
};

// The frames of the art build, installed as a facility of the engine. Its index file is
//   {"pixelsPerUnit": 100,
//    "frames": {"Cupcake-3": {"texture": "cupcakes.png", "rect": [0, 0, 256, 256]},
//               "Soi": {"texture": "oven.png", "rect": [256, 0, 40, 180], "pixelsPerUnit": 200}}}
// with "rect" as [x, y, width, height] in pixels from the texture's top-left corner, lying within
// kLargestTexture pixels a side, and "pixelsPerUnit" (per frame or for the whole file, default 100)
// giving the frame's size in units.
// Without an index the collection is empty and sprites show the frames their scene declares.
class SpriteCollection : public System {
  public:
    static constexpr long long kLargestTexture = 16384;

    void advance(double) override {}

    // Reads an index file, adding its frames (a frame already known is replaced). Returns false
    // when the file does not exist; throws ContentError naming the file, frame and field when it is
    // malformed, and then adds nothing.
    bool loadIndex(const std::string& path);
    // The same from the file's text; source names it in messages, textures are resolved against
    // directory (empty: kept as written).
    void readIndex(std::string_view text, const std::string& source, const std::string& directory);

    // The frame of that name; nullptr when the collection lacks it.
    const SpriteFrame* find(std::string_view name) const;
    size_t size() const { return frames_.size(); }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, SpriteFrame, NameHash, std::equal_to<>> frames_;
};

// What a sprite does to a mask group (world sprites only). A cut takes its shape out of the group
// and shows nothing itself; a clip shows as usual and limits the group to its shape.
enum class MaskRole : uint8_t { None, Cut, Clip };

// Shows one frame by name. Drawn in sorting order (higher in front), then by depth.
class Sprite : public Component {
  public:
    int order = 0;      // sorting order
    Color color;        // multiplies the frame's colours; alpha 0 is invisible
    Vec3 size{0, 0, 0}; // drawn size in local units; 0 x 0 draws the frame at its natural size
    MaskRole mask = MaskRole::None;
    // The mask group: the one a cut or clip acts on, or else the one this sprite and the sprites
    // below its object belong to (a nearer sprite's own group wins).
    std::string maskGroup;
    // Drawn the right way round whatever its turns: where a turn about x or y would mirror the
    // picture (a tray flipping over), it is drawn unmirrored, squashed the same.
    bool upright = false;
    // The least width it is drawn at, as a fraction of its own (0: none): a turn about x or y that
    // would show it edge-on as a sliver squashes it no further (a bag tipping round keeps reading
    // as a bag).
    float minWidth = 0;
    // A cut's bitten edge: this frame drawn centred on the cut at rimSize (local units; 0 x 0: the
    // cut's own size), only over what its group draws and outside every cut of the group.
    std::string rim;
    Vec3 rimSize{0, 0, 0};
    // A cut's bitten band: this frame's shape, at rimSize on the cut, is where the members of its
    // group that have a rimTint show their own bitten edge.
    std::string rimBand;
    // A member's bitten edge: inside the bands of its group's cuts (and outside every cut) it is
    // drawn again multiplied by this colour, so a bite's edge takes the colour of what it bites
    // (alpha 0: no edge of its own).
    Color rimTint{1, 1, 1, 0};

    // Name of the frame shown; empty when none is.
    const std::string& frame() const { return frame_; }
    // Shows the frame when the collection has it or this sprite declares it; otherwise keeps the
    // frame it shows, logs `error: no sprite frame "X"` and returns false.
    bool show(const std::string& name);
    // Lets this sprite show a frame that the collection may lack (scene content without an index).
    void declare(const std::string& name);
    // True when show(name) would succeed.
    bool knows(std::string_view name) const;

    // The collection's entry of the frame shown; nullptr when none is shown or it is only declared.
    const SpriteFrame* frameInfo() const;
    // Size drawn in local units: size when set, else the frame's natural size, else 1 x 1.
    Vec3 drawSize() const;

    // Scene-file fields: "frame" (shown at start, and declared) and "frames" (more declared frames).
    static void readFrame(Sprite& s, const nlohmann::json& j, const ReferenceResolver&);
    static void readFrames(Sprite& s, const nlohmann::json& j, const ReferenceResolver&);
    // "mask": "cut" or "clip".
    static void readMask(Sprite& s, const nlohmann::json& j, const ReferenceResolver&);

  private:
    std::string frame_;
    std::vector<std::string> declared_;
};

} // namespace platform
