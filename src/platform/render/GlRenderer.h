// The GL renderer shared by desktop, phone and browser: OpenGL ES 2 / WebGL 1 with GLSL ES 1.00
// shaders (desktop GL 2.1 as a fallback), one streamed vertex buffer for the whole draw list, one
// draw call per run of quads sharing a texture. GL functions come from the backend's loader, so this
// file needs no GL headers or libraries. Needs the backend's context current on every call.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Textures.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

// Returns the address of a GL function by name, or nullptr.
using GlLoader = std::function<void*(const char*)>;

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer(); // frees its GL objects: the context must still be current
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Loads the functions and builds the shader and buffers. desktopGl: a desktop GL 2.1 context
    // rather than ES 2. Returns false with a one-line reason in error.
    bool init(const GlLoader& load, bool desktopGl, std::string& error);
    // "OpenGL ES 3.2 Mesa ... | llvmpipe ...", for the start-up log.
    std::string describe() const;

    // Draws the list into the current framebuffer of list.width x list.height pixels. Textures are
    // uploaded on first use; one that cannot be decoded is reported through onError once and drawn
    // white.
    void draw(const DrawList& list, TextureStore& textures,
              const std::function<void(const std::string&)>& onError);
    // Keeps the quads that stay the same frame after frame, from the first on, as a picture of their
    // own, so that only the rest is drawn again (on by default; off draws everything every frame).
    void setCaching(bool on) {
        caching_ = on;
        if (!on) cached_ = 0;
    }
    // Sends the drawing on its way (offscreen surfaces have no swap that would).
    void flush();
    // Waits until everything sent so far is drawn.
    void finish();
    // The framebuffer's pixels as RGBA rows from the top, opaque.
    std::vector<uint8_t> readPixels(int width, int height);

  private:
    struct Gl;
    // GL name of a texture id, uploading it on first use; the white texture when it fails.
    // Where the kept picture ends after this frame (it may be dropped to 0 meanwhile).
    uint32_t planCache(const DrawList& list);
    bool makeCache(int width, int height);
    // shapesOnly: just the quads that write the stencil.
    void drawRange(const DrawList& list, uint32_t from, uint32_t to, TextureStore& textures,
                   const std::function<void(const std::string&)>& onError, bool shapesOnly = false);
    void drawQuads(uint32_t first, uint32_t count);
    void applyMask(const Mask& mask);
    void evictUnused();
    unsigned textureName(int id, TextureStore& textures,
                         const std::function<void(const std::string&)>& onError);
    void track(const TextureStore& textures);
    void releaseUnused(const TextureStore& textures);
    // Uploads the textures the quads from `from` on need and GL does not have yet.
    void uploadNew(const DrawList& list, uint32_t from, TextureStore& textures,
                   const std::function<void(const std::string&)>& onError);
    unsigned upload(int id, const Image& image);
    void dropIfCoarse(int id, const TextureStore& store);
    std::unique_ptr<Gl> gl_;
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int screenUniform_ = -1, textureUniform_ = -1, alphaCutUniform_ = -1;
    Mask mask_{};                    // the stencil state set last
    bool maskSet_ = false;           // false: unknown, set it anew
    std::vector<unsigned> textures_; // GL name by texture id; 0 = not uploaded yet
    std::vector<bool> failed_;
    std::vector<uint64_t> lastUsed_; // frame each texture was last drawn in
    std::vector<int> uploadedWidth_; // by texture id: a grown screen asks for more detail
    uint64_t frame_ = 0;
    uint32_t releasesSeen_ = 0;
    std::vector<Vertex> uploaded_, previous_; // this frame's buffer; the last frame's list
    // The picture of the first cached_ quads of the last list, drawn on the background.
    unsigned cacheFramebuffer_ = 0, cacheTexture_ = 0, cacheStencil_ = 0;
    int cacheWidth_ = 0, cacheHeight_ = 0;
    Color cacheBackground_;
    uint32_t cached_ = 0, uploadedFrom_ = 0; // quads kept; first quad in the buffer
    bool cacheFailed_ = false, caching_ = true;
};

} // namespace platform::render
