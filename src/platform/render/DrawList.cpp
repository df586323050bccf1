// Quads into the frame's vertex array, and the overlay shapes and bitmap text built from them.
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace platform::render {

namespace {

// Cap height of the bitmap font in its own units.
constexpr float kFontCapHeight = 7;
// The font's quads are 16 bytes a vertex: x, y, z, colour.
struct FontVertex {
    float x, y, z;
    unsigned char rgba[4];
};

// The clamp comes first, so a value outside 0..1 saturates instead of wrapping round in the byte:
// 1.5 gives 255. 0.5 gives 127.5, which rounds to 128.
uint8_t channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void DrawList::reset(int w, int h) {
    // At least one pixel each way, because the renderer divides by both sizes.
    width = std::max(1, w);
    height = std::max(1, h);
    vertices_.clear();
    batches_.clear();
    mask_ = {};
    firstMasked_ = UINT32_MAX;
}

void DrawList::quad(const QuadCorners& c, const TextureRegion& r, Color color, const RoundedBox& box) {
    // Only the last run is compared, since drawing order must hold: textures A, B, A make three
    // runs.
    if (batches_.empty() || batches_.back().texture != r.texture || !(batches_.back().mask == mask_))
        batches_.push_back({r.texture, uint32_t(quadCount()), 0, mask_});
    // Read before the vertices are pushed, so quadCount() is still this quad's own index.
    if ((mask_.write || mask_.test) && firstMasked_ == UINT32_MAX) firstMasked_ = uint32_t(quadCount());
    ++batches_.back().quadCount;
    const uint8_t rgba[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    const float us[4] = {r.u0, r.u1, r.u1, r.u0};
    const float vs[4] = {r.v1, r.v1, r.v0, r.v0}; // v runs down the texture, y up the screen
    // Same corner order as c. Interpolated over the quad, these give each pixel its place in the
    // box, from which the shader measures the rounded edge.
    const float lx[4] = {-box.halfWidth, box.halfWidth, box.halfWidth, -box.halfWidth};
    const float ly[4] = {-box.halfHeight, -box.halfHeight, box.halfHeight, box.halfHeight};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({c.x[i],
                             c.y[i],
                             us[i],
                             vs[i],
                             {rgba[0], rgba[1], rgba[2], rgba[3]},
                             lx[i],
                             ly[i],
                             box.halfWidth,
                             box.halfHeight,
                             box.radius});
}

void DrawList::rect(float x, float y, float w, float h, Color color, float radius) {
    QuadCorners c{{x, x + w, x + w, x}, {y, y, y + h, y + h}};
    RoundedBox box;
    // The radius stops at half the shorter side: a 100 x 20 box asked for 50 gets 10. Without a
    // radius the box stays zero and the shader adds neither soft edge nor rim.
    if (radius > 0) box = {w / 2, h / 2, std::min(radius, std::min(w, h) / 2)};
    quad(c, {0.5f, 0.5f, 0.5f, 0.5f, kWhiteTexture}, color, box);
}

float DrawList::textWidth(std::string_view text, float glyphHeight) {
    std::string s(text);
    return float(stb_easy_font_width(s.data())) * glyphHeight / kFontCapHeight;
}

float DrawList::text(std::string_view text, float x, float y, float glyphHeight, Color color) {
    std::string s(text);
    // Room for ten quads a character; the 4 more keep the buffer from being empty when the text
    // is.
    std::vector<FontVertex> buffer(s.size() * 40 + 4);
    int quads =
        stb_easy_font_print(0, 0, s.data(), nullptr, buffer.data(), int(buffer.size() * sizeof(FontVertex)));
    float k = glyphHeight / kFontCapHeight;
    // The font's y runs down from the top of the first line's capitals.
    float top = y + glyphHeight;
    for (int q = 0; q < quads; ++q) {
        const FontVertex* v = &buffer[size_t(q) * 4];
        // Corners 0 and 2 are opposite ones. With y 100 and glyphHeight 14, k is 2 and a stroke
        // from 0 to 7 lands on 114 down to 100.
        float x0 = x + v[0].x * k, x1 = x + v[2].x * k;
        float y0 = top - v[2].y * k, y1 = top - v[0].y * k;
        rect(x0, y0, x1 - x0, y1 - y0, color);
    }
    return textWidth(text, glyphHeight);
}

void DrawList::textCentred(std::string_view s, float cx, float cy, float glyphHeight, Color color) {
    // Half of one glyph height only, so text of several lines is centred by its first line.
    text(s, cx - textWidth(s, glyphHeight) / 2, cy - glyphHeight / 2, glyphHeight, color);
}

} // namespace platform::render
