// Builds the draw list of the engine's scene: world sprites and particles through the main camera,
// in sorting order then depth (farther first), then every canvas on top in its own units. Sprites
// whose frame has no readable texture yet show as a soft rounded box of their size, coloured by
// their frame name. The platform's own overlays (adverts, parental gate) are added afterwards.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Textures.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
class Canvas;
class Label;
class ParticleEffect;
class Sprite;
struct SpriteFrame;
} // namespace platform

namespace platform::render {

// Pastel colour of a placeholder, the same for the same frame name in every run.
Color placeholderColor(std::string_view frameName);

class SceneDrawing {
  public:
    explicit SceneDrawing(TextureStore& textures) : textures_(textures) {}

    Color background{0.93f, 0.91f, 0.95f, 1};
    // Writes the frame name on placeholders big enough to hold it.
    bool labelPlaceholders = true;

    // Empties list and fills it for the camera's screen size. Unreadable textures are logged once
    // each as `error: cannot read texture "PATH"` and drawn as placeholders.
    void build(Engine& engine, DrawList& list);

    // Tells the textures which ones the loaded scenes use: every frame of their sprites and of their
    // sprite animators' clips, active or not. build() does so whenever the scene changes.
    void noteSceneTextures(Engine& engine);

  private:
    struct Item {
        int order = 0;    // sorting order (canvas items: the canvas order first, see key)
        int subOrder = 0; // canvas items: the sprite's sorting order
        float depth = 0;  // world z; farther (larger) is drawn first
        uint32_t seq = 0; // hierarchy order, the last tie-break
        const Sprite* sprite = nullptr;
        const ParticleEffect* particles = nullptr;
        const Label* label = nullptr; // drawn at the centre of its corners
        float glyph = 0;              // a label's glyph height in pixels
        QuadCorners corners{};
        float halfWidth = 0, halfHeight = 0;    // unsquashed size in pixels, for the rounded box
        float ownPixels = 0;                    // screen pixels across the sprite at its own size
        const std::string* maskGroup = nullptr; // acted on by a cut or clip, else belonged to
    };
    // A mask group that some cut or clip acts on, with its stencil bits.
    struct Group {
        const std::string* name;
        uint8_t cut = 0, clip = 0; // bits, 0 when the group has no cut (clip)
        uint8_t drawn = 0;         // bit of the members' shapes, for the rims of its cuts (0: none)
        uint8_t band = 0;          // bit of its cuts' bands, for the members' bitten edges (0: none)
    };
    struct Walk;

    void visit(Object& o, Walk& walk, const Canvas* canvas, const Mat4& canvasMatrix,
               const std::string* group);
    void addSprite(const Sprite& s, Walk& walk, const Canvas* canvas, const Mat4& canvasMatrix,
                   const std::string* group);
    void planMasks(Engine& engine);
    const Group* groupOf(const Item& item) const;
    void emitWorld(DrawList& list, Engine& engine);
    // tint: multiplies the sprite's colour (a member's bitten edge).
    void emit(const Item& item, DrawList& list, Engine& engine, bool writing = false,
              const Color* tint = nullptr);
    // One of a cut's frames drawn at its rim size on its centre: the rim or the band.
    void emitRim(const Item& item, const std::string& frame, DrawList& list, Engine& engine);
    // Adds a quad of the frame's texture; false when it has none readable.
    bool emitFrame(const SpriteFrame& f, const QuadCorners& corners, float shownPixels, Color color,
                   DrawList& list, Engine& engine);
    void emitParticles(const ParticleEffect& e, DrawList& list) const;

    TextureStore& textures_;
    std::vector<Item> world_, overlay_;
    std::vector<uint32_t> sorted_;
    std::vector<const Item*> drawn_;
    std::vector<Group> groups_;
    std::unordered_map<std::string, int> labelled_; // labels drawn this frame by frame name
    std::unordered_set<std::string> reported_;
    int scene_ = -2; // the scene index the textures were last noted for (-1: none loaded)
    float unitsPerPixel_ = 1, camX_ = 0, camY_ = 0, halfW_ = 0, halfH_ = 0;
};

} // namespace platform::render
