// The draw list of one frame: quads in screen pixels (origin bottom-left), already in drawing order,
// as one vertex array split into runs that share a texture. Built on the CPU (SceneDrawing, the
// platform overlays) and handed whole to a renderer; it knows nothing of GL.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::render {

// The renderer's built-in texture: one white texel, used by shapes, placeholders and text.
constexpr int kWhiteTexture = 0;

struct Vertex {
    float x, y;                          // screen pixels
    float u, v;                          // texture coordinates, 0..1 from the texture's top-left corner
    uint8_t rgba[4];                     // straight (not premultiplied) colour
    float localX, localY;                // point in the quad's own box, pixels from its centre
    float halfWidth, halfHeight, radius; // the rounded box; halfWidth 0 draws the texture as it is
};

// How quads take part in masking, through a stencil of 8 bits cleared to 0 each frame. write != 0:
// the quads' opaque parts set those bits and show nothing. Otherwise a pixel is drawn only where
// (stencil & test) == (ref & test); test 0 draws everywhere.
struct Mask {
    uint8_t write = 0, test = 0, ref = 0;
    bool operator==(const Mask&) const = default;
};

// A run of quads drawn with one texture and one mask.
struct Batch {
    int texture = kWhiteTexture;
    uint32_t firstQuad = 0, quadCount = 0;
    Mask mask{};
};

// Corners of a quad in screen pixels: bottom-left, bottom-right, top-right, top-left of the
// unturned quad (a mirrored quad simply has them crossed over).
struct QuadCorners {
    float x[4], y[4];
};

// Texture region of a quad, 0..1 from the texture's top-left corner.
struct TextureRegion {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int texture = kWhiteTexture;
};

// A rounded box drawn by the fragment shader: halfWidth x halfHeight pixels with corner radius.
struct RoundedBox {
    float halfWidth = 0, halfHeight = 0, radius = 0;
};

class DrawList {
  public:
    int width = 1, height = 1; // target size in pixels
    Color background{1, 1, 1, 1};

    // Empties the list for a target of that size.
    void reset(int widthPixels, int heightPixels);

    // The mask of the quads added from now on (reset() goes back to none).
    void setMask(const Mask& m) { mask_ = m; }
    // True when some quad writes or tests the stencil.
    bool masked() const { return firstMasked_ != UINT32_MAX; }
    // Index of the first quad that writes or tests the stencil; UINT32_MAX when none does.
    uint32_t firstMaskedQuad() const { return firstMasked_; }

    // Adds a quad after everything so far. A quad that repeats the previous texture and mask joins
    // its run.
    void quad(const QuadCorners& corners, const TextureRegion& region, Color color,
              const RoundedBox& box = {});

    // --- shapes for overlays, axis-aligned, in pixels ---
    // A filled box, rounded when radius > 0 (with a soft darker rim).
    void rect(float x, float y, float w, float h, Color color, float radius = 0);
    // Text in the built-in bitmap font, glyph height in pixels, left edge at x, baseline box from y
    // (bottom) upwards; '\n' starts a new line. Returns the width drawn.
    float text(std::string_view text, float x, float y, float glyphHeight, Color color);
    // Width text() would draw.
    static float textWidth(std::string_view text, float glyphHeight);
    // Text centred on (cx, cy).
    void textCentred(std::string_view text, float cx, float cy, float glyphHeight, Color color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    size_t quadCount() const { return vertices_.size() / 4; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    Mask mask_{};
    uint32_t firstMasked_ = UINT32_MAX;
};

} // namespace platform::render
