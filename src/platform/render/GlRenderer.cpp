// The GL side of drawing: the few GL ES 2 functions and constants it uses (loaded by name), the
// rounded-box shader, texture upload and the batched draw.
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::render {

namespace {

#if defined(_WIN32)
// Windows GL functions use the stdcall convention; a pointer type without it would upset the stack
// in 32-bit calls.
#define CUPCAKE_GL_CALL __stdcall
#else
#define CUPCAKE_GL_CALL
#endif

using GLenum = unsigned;
using GLuint = unsigned;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;
using GLbitfield = unsigned;
using GLfloat = float;
using GLchar = char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

// These values are fixed by the GL standard and are spelled out because no GL header is included.
constexpr GLenum kColorBufferBit = 0x4000, kBlend = 0x0BE2, kOne = 1, kOneMinusSrcAlpha = 0x0303;
constexpr GLenum kVertexShader = 0x8B31, kFragmentShader = 0x8B30, kCompileStatus = 0x8B81,
                 kLinkStatus = 0x8B82;
constexpr GLenum kArrayBuffer = 0x8892, kElementArrayBuffer = 0x8893, kStreamDraw = 0x88E0,
                 kStaticDraw = 0x88E4;
constexpr GLenum kFloat = 0x1406, kUnsignedByte = 0x1401, kUnsignedShort = 0x1403, kTriangles = 0x0004;
constexpr GLenum kTexture2d = 0x0DE1, kTexture0 = 0x84C0, kMinFilter = 0x2801, kMagFilter = 0x2800,
                 kWrapS = 0x2802, kWrapT = 0x2803, kLinear = 0x2601, kClampToEdge = 0x812F, kRgba = 0x1908;
constexpr GLenum kUnpackAlignment = 0x0CF5, kPackAlignment = 0x0D05, kVersion = 0x1F02,
                 kRendererName = 0x1F01;
constexpr GLenum kDepthTest = 0x0B71, kCullFace = 0x0B44, kScissorTest = 0x0C11, kNearest = 0x2600;
constexpr GLenum kStencilTest = 0x0B90, kStencilBufferBit = 0x0400, kAlways = 0x0207, kEqual = 0x0202,
                 kKeep = 0x1E00, kReplace = 0x1E01;
constexpr GLenum kRenderbuffer = 0x8D41, kStencilIndex8 = 0x8D48, kStencilAttachment = 0x8D20;
constexpr GLenum kFramebuffer = 0x8D40, kColorAttachment0 = 0x8CE0, kFramebufferComplete = 0x8CD5,
                 kFramebufferBinding = 0x8CA6;

// Frames a texture may go undrawn before it is let go (5 seconds at 60 a second).
constexpr uint64_t kUnusedFrames = 300;

// Below this many unchanged quads a cached picture saves nothing; and it grows by this many at once.
constexpr size_t kFewestCached = 64, kFewestAdded = 32;

// Quads per draw call: 16-bit indices reach 65,536 vertices.
constexpr uint32_t kQuadsPerDraw = 16384;

// Vertex colours come in straight and are multiplied by their alpha here, to match the
// premultiplied textures and the blend function set in draw(). Positions go from pixels to GL's
// -1..1: on a screen 800 wide, x 200 becomes -0.5.
const char* kVertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec2 a_local;
attribute vec3 a_box;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_local;
varying vec3 v_box;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_local = a_local;
    v_box = a_box;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures are premultiplied. Mask shapes keep only pixels at least u_alphaCut opaque. A rounded box (v_box.x
// > 0) is cut out of the quad with a soft edge and a slightly darker rim, the placeholder look of shapes
// without art.
const char* kFragmentSource = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_texture;
uniform float u_alphaCut;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_local;
varying vec3 v_box;
void main() {
    vec4 c = texture2D(u_texture, v_uv) * v_color;
    if (v_box.x > 0.0) {
        vec2 q = abs(v_local) - v_box.xy + vec2(v_box.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_box.z;
        float rim = clamp(min(v_box.x, v_box.y) * 0.08, 1.0, 4.0);
        c.rgb *= mix(1.0, 0.8, clamp(d + rim + 0.5, 0.0, 1.0));
        c *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a < u_alphaCut) discard; // a mask's shape: only its opaque part counts
    gl_FragColor = c;
}
)";

} // namespace

// The GL entry points, filled by load() before anything calls through them. The group at the end
// may be null, and the rest of the code tests BindFramebuffer alone to know whether that group can
// be used.
struct GlRenderer::Gl {
    const unsigned char*(CUPCAKE_GL_CALL* GetString)(GLenum);
    void(CUPCAKE_GL_CALL* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(CUPCAKE_GL_CALL* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(CUPCAKE_GL_CALL* Clear)(GLbitfield);
    void(CUPCAKE_GL_CALL* Enable)(GLenum);
    void(CUPCAKE_GL_CALL* Disable)(GLenum);
    void(CUPCAKE_GL_CALL* BlendFunc)(GLenum, GLenum);
    GLuint(CUPCAKE_GL_CALL* CreateShader)(GLenum);
    void(CUPCAKE_GL_CALL* ShaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    void(CUPCAKE_GL_CALL* CompileShader)(GLuint);
    void(CUPCAKE_GL_CALL* GetShaderiv)(GLuint, GLenum, GLint*);
    void(CUPCAKE_GL_CALL* GetShaderInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*);
    void(CUPCAKE_GL_CALL* DeleteShader)(GLuint);
    GLuint(CUPCAKE_GL_CALL* CreateProgram)();
    void(CUPCAKE_GL_CALL* AttachShader)(GLuint, GLuint);
    void(CUPCAKE_GL_CALL* BindAttribLocation)(GLuint, GLuint, const GLchar*);
    void(CUPCAKE_GL_CALL* LinkProgram)(GLuint);
    void(CUPCAKE_GL_CALL* GetProgramiv)(GLuint, GLenum, GLint*);
    void(CUPCAKE_GL_CALL* GetProgramInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*);
    void(CUPCAKE_GL_CALL* UseProgram)(GLuint);
    void(CUPCAKE_GL_CALL* DeleteProgram)(GLuint);
    GLint(CUPCAKE_GL_CALL* GetUniformLocation)(GLuint, const GLchar*);
    void(CUPCAKE_GL_CALL* Uniform1i)(GLint, GLint);
    void(CUPCAKE_GL_CALL* Uniform2f)(GLint, GLfloat, GLfloat);
    void(CUPCAKE_GL_CALL* Uniform1f)(GLint, GLfloat);
    void(CUPCAKE_GL_CALL* ClearStencil)(GLint);
    void(CUPCAKE_GL_CALL* StencilFunc)(GLenum, GLint, GLuint);
    void(CUPCAKE_GL_CALL* StencilOp)(GLenum, GLenum, GLenum);
    void(CUPCAKE_GL_CALL* StencilMask)(GLuint);
    void(CUPCAKE_GL_CALL* ColorMask)(GLboolean, GLboolean, GLboolean, GLboolean);
    void(CUPCAKE_GL_CALL* GenBuffers)(GLsizei, GLuint*);
    void(CUPCAKE_GL_CALL* DeleteBuffers)(GLsizei, const GLuint*);
    void(CUPCAKE_GL_CALL* BindBuffer)(GLenum, GLuint);
    void(CUPCAKE_GL_CALL* BufferData)(GLenum, GLsizeiptr, const void*, GLenum);
    void(CUPCAKE_GL_CALL* EnableVertexAttribArray)(GLuint);
    void(CUPCAKE_GL_CALL* VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
    void(CUPCAKE_GL_CALL* GenTextures)(GLsizei, GLuint*);
    void(CUPCAKE_GL_CALL* DeleteTextures)(GLsizei, const GLuint*);
    void(CUPCAKE_GL_CALL* BindTexture)(GLenum, GLuint);
    void(CUPCAKE_GL_CALL* ActiveTexture)(GLenum);
    void(CUPCAKE_GL_CALL* TexParameteri)(GLenum, GLenum, GLint);
    void(CUPCAKE_GL_CALL* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                      const void*);
    void(CUPCAKE_GL_CALL* PixelStorei)(GLenum, GLint);
    void(CUPCAKE_GL_CALL* DrawElements)(GLenum, GLsizei, GLenum, const void*);
    void(CUPCAKE_GL_CALL* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    void(CUPCAKE_GL_CALL* GetIntegerv)(GLenum, GLint*);
    void(CUPCAKE_GL_CALL* Flush)();
    void(CUPCAKE_GL_CALL* Finish)();
    // Framebuffer objects, for the cached picture; all null when the context lacks them.
    void(CUPCAKE_GL_CALL* GenFramebuffers)(GLsizei, GLuint*);
    void(CUPCAKE_GL_CALL* DeleteFramebuffers)(GLsizei, const GLuint*);
    void(CUPCAKE_GL_CALL* BindFramebuffer)(GLenum, GLuint);
    void(CUPCAKE_GL_CALL* FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    GLenum(CUPCAKE_GL_CALL* CheckFramebufferStatus)(GLenum);
    void(CUPCAKE_GL_CALL* GenRenderbuffers)(GLsizei, GLuint*);
    void(CUPCAKE_GL_CALL* DeleteRenderbuffers)(GLsizei, const GLuint*);
    void(CUPCAKE_GL_CALL* BindRenderbuffer)(GLenum, GLuint);
    void(CUPCAKE_GL_CALL* RenderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void(CUPCAKE_GL_CALL* FramebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);

    // Fills every pointer; the name of the first missing function in missing.
    bool load(const GlLoader& loader, std::string& missing) {
        // Turns false at the first function not found; later misses then leave the name in missing
        // alone.
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            void* p = loader(name);
            if (!p && ok) missing = name, ok = false;
            // The pointer type is taken from the member passed in, so the signature declared above
            // is the one used for the call.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
        };
        get(GetString, "glGetString");
        get(Viewport, "glViewport");
        get(ClearColor, "glClearColor");
        get(Clear, "glClear");
        get(Enable, "glEnable");
        get(Disable, "glDisable");
        get(BlendFunc, "glBlendFunc");
        get(CreateShader, "glCreateShader");
        get(ShaderSource, "glShaderSource");
        get(CompileShader, "glCompileShader");
        get(GetShaderiv, "glGetShaderiv");
        get(GetShaderInfoLog, "glGetShaderInfoLog");
        get(DeleteShader, "glDeleteShader");
        get(CreateProgram, "glCreateProgram");
        get(AttachShader, "glAttachShader");
        get(BindAttribLocation, "glBindAttribLocation");
        get(LinkProgram, "glLinkProgram");
        get(GetProgramiv, "glGetProgramiv");
        get(GetProgramInfoLog, "glGetProgramInfoLog");
        get(UseProgram, "glUseProgram");
        get(DeleteProgram, "glDeleteProgram");
        get(GetUniformLocation, "glGetUniformLocation");
        get(Uniform1i, "glUniform1i");
        get(Uniform2f, "glUniform2f");
        get(Uniform1f, "glUniform1f");
        get(ClearStencil, "glClearStencil");
        get(StencilFunc, "glStencilFunc");
        get(StencilOp, "glStencilOp");
        get(StencilMask, "glStencilMask");
        get(ColorMask, "glColorMask");
        get(GenBuffers, "glGenBuffers");
        get(DeleteBuffers, "glDeleteBuffers");
        get(BindBuffer, "glBindBuffer");
        get(BufferData, "glBufferData");
        get(EnableVertexAttribArray, "glEnableVertexAttribArray");
        get(VertexAttribPointer, "glVertexAttribPointer");
        get(GenTextures, "glGenTextures");
        get(DeleteTextures, "glDeleteTextures");
        get(BindTexture, "glBindTexture");
        get(ActiveTexture, "glActiveTexture");
        get(TexParameteri, "glTexParameteri");
        get(TexImage2D, "glTexImage2D");
        get(PixelStorei, "glPixelStorei");
        get(DrawElements, "glDrawElements");
        get(ReadPixels, "glReadPixels");
        get(GetIntegerv, "glGetIntegerv");
        get(Flush, "glFlush");
        get(Finish, "glFinish");
        // Remembers whether the functions that drawing cannot do without were found, before the
        // optional ones get their chance to clear ok.
        bool required = ok;
        get(GenFramebuffers, "glGenFramebuffers");
        get(DeleteFramebuffers, "glDeleteFramebuffers");
        get(BindFramebuffer, "glBindFramebuffer");
        get(FramebufferTexture2D, "glFramebufferTexture2D");
        get(CheckFramebufferStatus, "glCheckFramebufferStatus");
        get(GenRenderbuffers, "glGenRenderbuffers");
        get(DeleteRenderbuffers, "glDeleteRenderbuffers");
        get(BindRenderbuffer, "glBindRenderbuffer");
        get(RenderbufferStorage, "glRenderbufferStorage");
        get(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
        if (ok) return true;
        if (!required) return false;
        // All or none: a single missing function clears the whole group, so that no half-usable
        // set is left behind a non-null BindFramebuffer.
        GenFramebuffers = nullptr, DeleteFramebuffers = nullptr, BindFramebuffer = nullptr;
        FramebufferTexture2D = nullptr, CheckFramebufferStatus = nullptr;
        GenRenderbuffers = nullptr, DeleteRenderbuffers = nullptr, BindRenderbuffer = nullptr;
        RenderbufferStorage = nullptr, FramebufferRenderbuffer = nullptr;
        // The name noted is that of an optional function, which is no error for the caller.
        missing.clear();
        return true;
    }

    // Returns 0 on failure, with the log in error and the shader already deleted. On success the
    // caller owns the shader and has to delete it.
    GLuint compile(GLenum kind, const std::string& source, std::string& error) {
        GLuint s = CreateShader(kind);
        const char* text = source.c_str();
        ShaderSource(s, 1, &text, nullptr);
        CompileShader(s);
        GLint ok = 0;
        GetShaderiv(s, kCompileStatus, &ok);
        if (!ok) {
            // Zero-filled, so the message still ends properly if the driver writes no log.
            char log[512] = {};
            GetShaderInfoLog(s, sizeof log - 1, nullptr, log);
            error = std::string(kind == kVertexShader ? "vertex" : "fragment") + " shader: " + log;
            DeleteShader(s);
            return 0;
        }
        return s;
    }
};

// Constructor and destructor stand below the definition of Gl, so that the code which deletes it
// through gl_ sees the whole type.
GlRenderer::GlRenderer() = default;

// The context that made these objects must still be current here. Without a completed init() there
// is nothing to delete, since gl_ is filled only at its end. The white texture goes with the
// others, being slot 0 of textures_.
GlRenderer::~GlRenderer() {
    if (!gl_ || !program_) return;
    for (unsigned t : textures_)
        if (t) gl_->DeleteTextures(1, &t);
    if (cacheTexture_) gl_->DeleteTextures(1, &cacheTexture_);
    if (cacheFramebuffer_) gl_->DeleteFramebuffers(1, &cacheFramebuffer_);
    if (cacheStencil_) gl_->DeleteRenderbuffers(1, &cacheStencil_);
    gl_->DeleteBuffers(1, &vertexBuffer_);
    gl_->DeleteBuffers(1, &indexBuffer_);
    gl_->DeleteProgram(program_);
}

// Needs a current GL context. The work goes through a local table that moves into gl_ as the last
// step, so a failure before that leaves gl_ untouched; while gl_ is empty, draw(), flush() and
// finish() do nothing. Each early return deletes the shaders or program made so far.
bool GlRenderer::init(const GlLoader& load, bool desktopGl, std::string& error) {
    auto gl = std::make_unique<Gl>();
    std::string missing;
    if (!gl->load(load, missing)) {
        error = "GL function " + missing + " is missing";
        return false;
    }
    // GLSL 1.20 reads the ES 1.00 shaders once precision words mean nothing.
    std::string header =
        desktopGl ? "#version 120\n#define lowp\n#define mediump\n#define highp\n" : "#version 100\n";
    // The header goes in front because GLSL wants #version before any other statement.
    GLuint vs = gl->compile(kVertexShader, header + kVertexSource, error);
    if (!vs) return false;
    GLuint fs = gl->compile(kFragmentShader, header + kFragmentSource, error);
    if (!fs) {
        gl->DeleteShader(vs);
        return false;
    }
    GLuint program = gl->CreateProgram();
    gl->AttachShader(program, vs);
    gl->AttachShader(program, fs);
    const char* attributes[] = {"a_position", "a_uv", "a_color", "a_local", "a_box"};
    // Bound before linking, as a binding only takes effect at the link. The order gives locations
    // 0 to 4, the numbers that draw() enables and drawQuads() points into the vertices; a change
    // here has to be made there too.
    for (GLuint i = 0; i < 5; ++i)
        gl->BindAttribLocation(program, i, attributes[i]);
    gl->LinkProgram(program);
    // A shader still attached is only marked by this: GL keeps it until the program goes.
    gl->DeleteShader(vs);
    gl->DeleteShader(fs);
    GLint linked = 0;
    gl->GetProgramiv(program, kLinkStatus, &linked);
    if (!linked) {
        char log[512] = {};
        gl->GetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error = std::string("shader link: ") + log;
        gl->DeleteProgram(program);
        return false;
    }
    program_ = program;
    // Locations exist only once the program has linked, so they are asked for after the check.
    screenUniform_ = gl->GetUniformLocation(program, "u_screen");
    textureUniform_ = gl->GetUniformLocation(program, "u_texture");
    alphaCutUniform_ = gl->GetUniformLocation(program, "u_alphaCut");

    // One index pattern serves every draw: quads are 0-1-2, 2-3-0 from their first vertex.
    std::vector<uint16_t> indices(size_t(kQuadsPerDraw) * 6);
    for (uint32_t q = 0; q < kQuadsPerDraw; ++q) {
        // The last quad starts at 16383 * 4 = 65532 and its last corner is 65535, the highest
        // index 16 bits can hold. A larger kQuadsPerDraw would wrap round to the first quads.
        uint16_t b = uint16_t(q * 4);
        uint16_t* at = &indices[size_t(q) * 6];
        at[0] = b, at[1] = uint16_t(b + 1), at[2] = uint16_t(b + 2);
        at[3] = uint16_t(b + 2), at[4] = uint16_t(b + 3), at[5] = b;
    }
    gl->GenBuffers(1, &indexBuffer_);
    gl->BindBuffer(kElementArrayBuffer, indexBuffer_);
    gl->BufferData(kElementArrayBuffer, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                   kStaticDraw);
    // Only the name is made here; draw() fills the buffer anew each frame.
    gl->GenBuffers(1, &vertexBuffer_);

    // Texture 0: one white texel.
    GLuint white = 0;
    // White times the vertex colour is the vertex colour, so shapes and text go through the same
    // shader as pictures.
    const uint8_t texel[4] = {255, 255, 255, 255};
    gl->GenTextures(1, &white);
    gl->BindTexture(kTexture2d, white);
    gl->PixelStorei(kUnpackAlignment, 1);
    gl->TexImage2D(kTexture2d, 0, GLint(kRgba), 1, 1, 0, kRgba, kUnsignedByte, texel);
    // GL's default minifying filter reads mipmaps, and none are uploaded: left at that, the
    // texture would count as incomplete and sample black.
    for (GLenum p : {kMinFilter, kMagFilter})
        gl->TexParameteri(kTexture2d, p, GLint(kLinear));
    for (GLenum p : {kWrapS, kWrapT})
        gl->TexParameteri(kTexture2d, p, GLint(kClampToEdge));
    // Slot 0 stays for the renderer's whole life: the loops that drop textures start at 1, and
    // textureName() falls back to it for an id out of range or a picture that failed.
    textures_ = {white};
    failed_ = {false};
    // Desktop GL has framebuffer objects from 3.0 on; before that the cached picture is left out.
    const char* version = reinterpret_cast<const char*>(gl->GetString(kVersion));
    // Clearing this one pointer is enough, because planCache() and draw() test it before they use
    // the group. A version of "2.1" clears it, "3.3" or "4.6" keeps it.
    if (desktopGl && (!version || version[0] < '3' || version[1] != '.')) gl->BindFramebuffer = nullptr;
    gl_ = std::move(gl);
    return true;
}

std::string GlRenderer::describe() const {
    if (!gl_) return "no GL";
    // GetString may return null, which std::string must not be given.
    auto text = [&](GLenum e) {
        const unsigned char* s = gl_->GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(kVersion) + " | " + text(kRendererName);
}

// Draws one frame in a fixed order: settle what the kept picture holds, bring in textures, fill
// the vertex buffer once, grow the picture off screen, then copy it to the screen and draw the
// remaining quads over it. drawQuads() relies on uploadedFrom_ and the buffer set here, so nothing
// is drawn before them.
void GlRenderer::draw(const DrawList& list, TextureStore& store,
                      const std::function<void(const std::string&)>& onError) {
    if (!gl_) return;
    Gl& gl = *gl_;
    GLint screenFramebuffer = 0;
    // The screen's framebuffer is not 0 on every platform, so it is asked for, and before
    // planCache(), which may bind the picture's own.
    if (gl.BindFramebuffer) gl.GetIntegerv(kFramebufferBinding, &screenFramebuffer);
    const std::vector<Vertex>& vertices = list.vertices();
    const uint32_t quads = uint32_t(list.quadCount());
    const Color& bg = list.background;

    gl.Disable(kDepthTest);
    gl.Disable(kCullFace); // a mirrored sprite turns its back to the camera and must still show
    gl.Disable(kScissorTest);
    gl.Enable(kBlend);
    // Premultiplied blending: the source is added whole to what the target keeps. White at alpha
    // 0.5 over black gives 0.5 + 0 * 0.5 = 0.5.
    gl.BlendFunc(kOne, kOneMinusSrcAlpha);
    gl.UseProgram(program_);
    gl.Uniform2f(screenUniform_, float(list.width), float(list.height));
    gl.Uniform1i(textureUniform_, 0);
    gl.ActiveTexture(kTexture0);
    // Other code may have changed the GL state since the last frame, so the remembered mask is not
    // relied on and applyMask() sends everything. It also sets a uniform, hence its place after
    // UseProgram.
    maskSet_ = false;
    applyMask({});
    // Only what is drawn this frame goes to the buffer: the quads after the kept picture (from where
    // it grows, when it does), then one quad that copies the picture onto the screen.
    uint32_t growTo = planCache(list);
    // The mask shapes inside the kept picture are drawn again into the screen's stencil.
    uint32_t from = std::min(cached_, list.firstMaskedQuad());
    releaseUnused(store);
    uploadNew(list, from, store, onError);
    // Tells drawQuads() which quad the buffer starts with. If the picture holds 500 quads and the
    // first masked one is 120, the buffer starts at 120; with no masks it starts at 500.
    uploadedFrom_ = from;
    // The start cannot lie past the end: planCache() sets cached_ back to 0 when fewer quads than
    // that stayed the same.
    uploaded_.assign(vertices.begin() + ptrdiff_t(from) * 4, vertices.end());
    float w = float(list.width), h = float(list.height);
    // The copying quad follows the list's last one, so its index is quads. Its v runs up with y,
    // unlike in DrawList::quad(), because a picture drawn by GL has its bottom row first. White
    // and a zero box leave the picture's colours as they are.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}})
        uploaded_.push_back({x, y, x / w, y / h, {255, 255, 255, 255}, 0, 0, 0, 0, 0});
    gl.BindBuffer(kArrayBuffer, vertexBuffer_);
    gl.BufferData(kArrayBuffer, GLsizeiptr(uploaded_.size() * sizeof(Vertex)), uploaded_.data(), kStreamDraw);
    gl.BindBuffer(kElementArrayBuffer, indexBuffer_);
    // The five locations bound in init(); drawQuads() sets where each reads from.
    for (GLuint i = 0; i < 5; ++i)
        gl.EnableVertexAttribArray(i);

    // Only the new quads are drawn, over what the picture already holds: going from 100 to 140
    // draws quads 100 to 139. The picture's stencil is kept too, so a new quad can test a mask
    // drawn into it in an earlier frame.
    if (growTo > cached_) {
        gl.BindFramebuffer(kFramebuffer, cacheFramebuffer_);
        gl.Viewport(0, 0, list.width, list.height);
        if (cached_ == 0) {
            gl.ClearColor(bg.r, bg.g, bg.b, 1);
            // Clear touches only the stencil bits that the stencil mask lets through, and a batch
            // that tests leaves that mask at 0.
            gl.StencilMask(0xFF);
            gl.ClearStencil(0);
            gl.Clear(kColorBufferBit | kStencilBufferBit);
            // The stencil mask was changed without applyMask(), so the next call must not skip its
            // work.
            maskSet_ = false;
        }
        drawRange(list, cached_, growTo, store, onError);
        cached_ = growTo;
    }

    // Needed even when the picture did not grow, since makeCache() leaves its framebuffer bound.
    if (gl.BindFramebuffer) gl.BindFramebuffer(kFramebuffer, GLuint(screenFramebuffer));
    gl.Viewport(0, 0, list.width, list.height);
    // Frames without masks skip this clear, as no quad of theirs reads the stencil.
    if (list.masked()) {
        gl.StencilMask(0xFF);
        gl.ClearStencil(0);
        gl.Clear(kStencilBufferBit);
        maskSet_ = false;
    }
    if (cached_ == 0) {
        // With cached_ at 0 nothing has been drawn yet this frame, so colour writing is still on
        // from the applyMask() at the start and the clear takes effect.
        gl.ClearColor(bg.r, bg.g, bg.b, 1);
        gl.Clear(kColorBufferBit);
    } else { // the opaque picture covers the whole screen: copied, not blended
        // The last batch put into the picture may have left the stencil test on or colour writing
        // off, and either would spoil the copy.
        applyMask({});
        gl.Disable(kBlend);
        gl.BindTexture(kTexture2d, cacheTexture_);
        drawQuads(quads, 1);
        gl.Enable(kBlend);
        // Puts only the mask shapes back into the screen's stencil, for later quads that test
        // them; the colours are already in the copied picture.
        drawRange(list, from, cached_, store, onError, true);
    }
    drawRange(list, cached_, quads, store, onError);
    // Leaves the stencil test off and colour writing on for whoever uses the context next.
    applyMask({});
    // planCache() compares the next frame's vertices with these.
    previous_.assign(vertices.begin(), vertices.end());
    ++frame_;
    // Looking once in 60 frames is enough: with a limit of 300, a texture goes between 301 and 360
    // frames after its last use.
    if (frame_ % 60 == 0) evictUnused();
}

// Textures of scenes left behind go after a while; they are read again if they come back.
void GlRenderer::evictUnused() {
    // Only textureName() renews lastUsed_, and it is not called for quads copied with the kept
    // picture. A texture may therefore go while the picture still shows it, and is read again when
    // its quads are next drawn.
    for (size_t id = 1; id < textures_.size(); ++id)
        if (textures_[id] && frame_ - lastUsed_[id] > kUnusedFrames) {
            gl_->DeleteTextures(1, &textures_[id]);
            textures_[id] = 0;
        }
}

// Quads that stayed the same from the last frame to this one, from the first on, are likely to stay
// so (the stamps already piped, the scenery behind them): they are drawn once into a picture of
// their own, and each frame starts from that picture. A change among them starts it again.
uint32_t GlRenderer::planCache(const DrawList& list) {
    // The result is the number of quads the picture should hold after this frame; draw() grows it
    // when that is more than cached_. Here 0 means drawing straight to the screen.
    if (!gl_->BindFramebuffer || cacheFailed_ || !caching_) return cached_ = 0;
    if (list.width != cacheWidth_ || list.height != cacheHeight_ || !(list.background == cacheBackground_)) {
        // A new size or background makes the old picture useless. The count drops before
        // makeCache(), so that a failure there leaves nothing to copy.
        cached_ = 0;
        if (!makeCache(list.width, list.height)) return 0;
        cacheBackground_ = list.background;
    }
    const std::vector<Vertex>& now = list.vertices();
    // The shorter of the two lists sets the limit, so neither is read past its end.
    size_t same = 0, most = std::min(now.size(), previous_.size()) / 4;
    // Comparing bytes works because Vertex is nine floats and four bytes, 40 in all, with no
    // padding whose contents could differ. The loop stops at the first changed quad, even if later
    // ones are the same.
    while (same < most && std::memcmp(&now[same * 4], &previous_[same * 4], 4 * sizeof(Vertex)) == 0)
        ++same;
    // A quad already in the picture has changed, and it cannot be taken out again: the picture
    // starts over.
    if (same < cached_) cached_ = 0;
    // Growing the picture costs a switch of framebuffer: it waits until enough is new.
    if (same < kFewestCached || same < cached_ + (cached_ ? kFewestAdded : 0)) return cached_;
    // An empty picture starts at 64 unchanged quads. One that holds 100 stays as it is at 131 and
    // grows at 132.
    return uint32_t(same);
}

// Makes the picture's texture, stencil and framebuffer, or gives them a new size under the same
// names. It leaves that framebuffer bound, and draw() puts the screen's back.
bool GlRenderer::makeCache(int width, int height) {
    Gl& gl = *gl_;
    if (!cacheFramebuffer_) gl.GenFramebuffers(1, &cacheFramebuffer_);
    if (!cacheTexture_) gl.GenTextures(1, &cacheTexture_);
    gl.BindTexture(kTexture2d, cacheTexture_);
    // Null gives storage without contents; draw() clears it before the first quads go in.
    gl.TexImage2D(kTexture2d, 0, GLint(kRgba), width, height, 0, kRgba, kUnsignedByte, nullptr);
    // The picture is copied one texel to one pixel, so there is nothing to smooth.
    for (GLenum p : {kMinFilter, kMagFilter})
        gl.TexParameteri(kTexture2d, p, GLint(kNearest));
    for (GLenum p : {kWrapS, kWrapT})
        gl.TexParameteri(kTexture2d, p, GLint(kClampToEdge));
    // Its own stencil, for the masks among the kept quads.
    if (!cacheStencil_) gl.GenRenderbuffers(1, &cacheStencil_);
    gl.BindRenderbuffer(kRenderbuffer, cacheStencil_);
    gl.RenderbufferStorage(kRenderbuffer, kStencilIndex8, width, height);
    gl.BindFramebuffer(kFramebuffer, cacheFramebuffer_);
    gl.FramebufferTexture2D(kFramebuffer, kColorAttachment0, kTexture2d, cacheTexture_, 0);
    gl.FramebufferRenderbuffer(kFramebuffer, kStencilAttachment, kRenderbuffer, cacheStencil_);
    if (gl.CheckFramebufferStatus(kFramebuffer) != kFramebufferComplete) {
        // planCache() tests this flag first, so the attempt is not repeated each frame.
        cacheFailed_ = true; // drawing goes on without it
        return false;
    }
    cacheWidth_ = width;
    cacheHeight_ = height;
    return true;
}

// Draws the quads from `from` up to but not including `to`, in list order, by cutting each run to
// that range. With shapesOnly, just the runs that write the stencil are drawn.
void GlRenderer::drawRange(const DrawList& list, uint32_t from, uint32_t to, TextureStore& store,
                           const std::function<void(const std::string&)>& onError, bool shapesOnly) {
    for (const Batch& b : list.batches()) {
        // A run of quads 90 to 119 cut to 100..200 gives 100 to 119; a run outside the range ends
        // with first >= last and is skipped.
        uint32_t first = std::max(b.firstQuad, from), last = std::min(b.firstQuad + b.quadCount, to);
        if (first >= last || (shapesOnly && !b.mask.write)) continue;
        applyMask(b.mask);
        // textureName() may upload, which binds a texture of its own. As an argument it runs
        // first, so the bind here has the last word.
        gl_->BindTexture(kTexture2d, textureName(b.texture, store, onError));
        drawQuads(first, last - first);
    }
}

void GlRenderer::applyMask(const Mask& m) {
    // Neighbouring runs often share a mask. When maskSet_ is false the GL state may differ from
    // mask_, and everything is sent again.
    if (m == mask_ && maskSet_) return;
    Gl& gl = *gl_;
    maskSet_ = true;
    mask_ = m;
    if (!m.write && !m.test) {
        gl.Disable(kStencilTest);
        gl.ColorMask(1, 1, 1, 1);
        // No alpha is below -1, so the shader discards nothing.
        gl.Uniform1f(alphaCutUniform_, -1);
        return;
    }
    gl.Enable(kStencilTest);
    // Writing goes before testing when a mask asks for both. The stencil mask limits the
    // replacement to the bits in write, so others stay: writing 2 where the stencil holds 1 leaves
    // 3. The cut at 0.5 keeps the shape's transparent parts from marking anything.
    if (m.write) {
        gl.StencilMask(m.write);
        gl.StencilFunc(kAlways, m.write, m.write);
        gl.StencilOp(kKeep, kKeep, kReplace);
        gl.ColorMask(0, 0, 0, 0);
        gl.Uniform1f(alphaCutUniform_, 0.5f);
    } else {
        // The stencil is only read here. With test 3 and ref 1, a pixel holding 1 is drawn and one
        // holding 3 is not: inside the first mask, outside the second.
        gl.StencilMask(0);
        gl.StencilFunc(kEqual, m.ref, m.test);
        gl.StencilOp(kKeep, kKeep, kKeep);
        gl.ColorMask(1, 1, 1, 1);
        gl.Uniform1f(alphaCutUniform_, -1);
    }
}

// ES 2 cannot add an offset to the indices, so the attribute pointers move to the first quad and
// the indices start from 0 each time. 20,000 quads go out as 16,384 and then 3,616.
void GlRenderer::drawQuads(uint32_t first, uint32_t count) {
    Gl& gl = *gl_;
    for (uint32_t done = 0; done < count;) {
        uint32_t n = std::min(kQuadsPerDraw, count - done);
        // Quad numbers are those of the list, the buffer starts at uploadedFrom_: quad 130 with a
        // start of 120 lies 10 * 4 * 40 = 1600 bytes in. A first below uploadedFrom_ would wrap
        // round, as the numbers are unsigned.
        size_t base = size_t(first + done - uploadedFrom_) * 4 * sizeof(Vertex);
        // While a buffer is bound, GL reads this pointer argument as a byte offset into it.
        auto at = [base](size_t field) { return reinterpret_cast<const void*>(uintptr_t(base + field)); };
        constexpr GLsizei stride = sizeof(Vertex);
        gl.VertexAttribPointer(0, 2, kFloat, 0, stride, at(offsetof(Vertex, x)));
        gl.VertexAttribPointer(1, 2, kFloat, 0, stride, at(offsetof(Vertex, u)));
        // The 1 asks GL to scale the bytes, so 255 reaches the shader as 1.0.
        gl.VertexAttribPointer(2, 4, kUnsignedByte, 1, stride, at(offsetof(Vertex, rgba)));
        gl.VertexAttribPointer(3, 2, kFloat, 0, stride, at(offsetof(Vertex, localX)));
        gl.VertexAttribPointer(4, 3, kFloat, 0, stride, at(offsetof(Vertex, halfWidth)));
        gl.DrawElements(kTriangles, GLsizei(n * 6), kUnsignedShort, nullptr);
        done += n;
    }
}

// The textures of scenes no longer loaded go as soon as the scenes change, before the new scene's
// come in, so that memory holds one scene's pictures at a time.
void GlRenderer::releaseUnused(const TextureStore& store) {
    // The textures are walked only when the store's count of releases has changed since the last
    // look.
    if (store.releases() == releasesSeen_) return;
    releasesSeen_ = store.releases();
    for (size_t id = 1; id < textures_.size(); ++id)
        if (textures_[id] && !store.inUse(int(id))) {
            gl_->DeleteTextures(1, &textures_[id]);
            textures_[id] = 0;
        }
}

// Grows the arrays indexed by texture id together, to the store's count. They do not shrink, so
// ids stay valid as indices; it has to run before an id of the store is used as one.
void GlRenderer::track(const TextureStore& store) {
    if (size_t(store.count()) > textures_.size()) {
        textures_.resize(size_t(store.count()), 0);
        failed_.resize(size_t(store.count()), false);
        lastUsed_.resize(size_t(store.count()), 0);
        uploadedWidth_.resize(size_t(store.count()), 0);
    }
}

// A texture decoded for a small screen is decoded again when the screen grows (a window made
// bigger, a phone turned): well past its detail, not on every step of a resize.
void GlRenderer::dropIfCoarse(int id, const TextureStore& store) {
    // Kept while the uploaded width is at least four fifths of what the store would decode now: a
    // picture uploaded 800 wide stays at 1000 and goes at 1001.
    if (!textures_[size_t(id)] || uploadedWidth_[size_t(id)] * 5 >= store.decodedWidth(id) * 4) return;
    gl_->DeleteTextures(1, &textures_[size_t(id)]);
    // An empty slot makes uploadNew() list the picture as wanted straight away.
    textures_[size_t(id)] = 0;
}

// A scene's first frame needs a dozen pictures at once: they are decoded side by side while this
// thread hands each to GL as soon as it is ready.
void GlRenderer::uploadNew(const DrawList& list, uint32_t from, TextureStore& store,
                           const std::function<void(const std::string&)>& onError) {
    track(store);
    std::vector<int> wanted;
    for (const Batch& b : list.batches()) {
        int id = b.texture;
        if (b.firstQuad + b.quadCount <= from) continue; // in the kept picture: not drawn again
        if (id > 0 && id < store.count()) dropIfCoarse(id, store);
        // A picture that failed once is not asked for again, so its error is not reported each
        // frame.
        if (id <= 0 || id >= store.count() || textures_[size_t(id)] || failed_[size_t(id)]) continue;
        // One texture can head several runs, but it is decoded and uploaded once.
        if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) wanted.push_back(id);
    }
    if (wanted.size() < 2) return; // textureName() takes a single one as it comes
    store.decodeEach(wanted, [&](int id, bool ok, Image& image, const std::string& error) {
        if (ok) {
            // Makes GL calls, so the callback has to run on the thread that holds the context.
            upload(id, image);
        } else {
            failed_[size_t(id)] = true;
            if (onError) onError(error);
        }
    });
}

// Returns the GL texture for an id, loading it on first use. An unknown id or a failed picture
// gives the white texture, so the quad still shows in its own colour.
unsigned GlRenderer::textureName(int id, TextureStore& store,
                                 const std::function<void(const std::string&)>& onError) {
    if (id <= 0 || id >= store.count()) return textures_[0];
    track(store);
    // Marked before loading, so that a texture just uploaded does not look long unused to
    // evictUnused().
    lastUsed_[size_t(id)] = frame_;
    if (textures_[size_t(id)]) return textures_[size_t(id)];
    if (failed_[size_t(id)]) return textures_[0];
    Image image;
    std::string error;
    if (!store.takeImage(id, image, error)) {
        failed_[size_t(id)] = true;
        if (onError) onError(error);
        return textures_[0];
    }
    return upload(id, image);
}

// The slot must be empty, because its name is overwritten without being deleted; both callers see
// to that. The new texture is left bound.
unsigned GlRenderer::upload(int id, const Image& image) {
    Gl& gl = *gl_;
    GLuint name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(kTexture2d, name);
    gl.PixelStorei(kUnpackAlignment, 1);
    gl.TexImage2D(kTexture2d, 0, GLint(kRgba), image.width, image.height, 0, kRgba, kUnsignedByte,
                  image.rgba.data());
    for (GLenum p : {kMinFilter, kMagFilter})
        gl.TexParameteri(kTexture2d, p, GLint(kLinear));
    // ES 2 samples a texture whose sides are not powers of two only when it is clamped.
    for (GLenum p : {kWrapS, kWrapT})
        gl.TexParameteri(kTexture2d, p, GLint(kClampToEdge));
    textures_[size_t(id)] = name;
    uploadedWidth_[size_t(id)] = image.width;
    return name;
}

// Hands the queued commands to the driver without waiting for them, while finish() returns only
// once they are done.
void GlRenderer::flush() {
    if (gl_) gl_->Flush();
}

void GlRenderer::finish() {
    if (gl_) gl_->Finish();
}

// Reads the framebuffer bound at the time, from its bottom-left corner, as four bytes a pixel with
// the top row first. Without GL the result has the same size and is all zero.
std::vector<uint8_t> GlRenderer::readPixels(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    if (!gl_ || pixels.empty()) return pixels;
    gl_->PixelStorei(kPackAlignment, 1);
    gl_->ReadPixels(0, 0, width, height, kRgba, kUnsignedByte, pixels.data());
    // GL rows run from the bottom; pictures from the top.
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = size_t(width) * 4;
    // With a height of 3, row 0 of the result comes from GL's row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[size_t(height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    // The alpha is set to opaque whatever the framebuffer held, so a saved picture does not show
    // through.
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return flipped;
}

} // namespace platform::render
