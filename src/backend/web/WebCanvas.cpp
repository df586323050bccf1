// WebGL context creation and the renderer's GL functions, taken straight from the linked GL ES 2
// library (a lookup by name would pull every GL function into the download).
#include "backend/web/WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace backend {

namespace {

struct GlFunction {
    const char* name;
    void* address;
};
// Every GL ES 2 (WebGL 1) function, so the renderer may ask for any of them.
// clang-format off
#define CUPCAKE_GL(name) {#name, reinterpret_cast<void*>(&name)}
// The macro builds each name from the same token as its address, so the two cannot drift apart. A
// function left out here is reported as absent by glFunction, even though the library has it.
const GlFunction kGlFunctions[] = {
    CUPCAKE_GL(glActiveTexture), CUPCAKE_GL(glAttachShader), CUPCAKE_GL(glBindAttribLocation),
    CUPCAKE_GL(glBindBuffer), CUPCAKE_GL(glBindFramebuffer), CUPCAKE_GL(glBindRenderbuffer),
    CUPCAKE_GL(glBindTexture), CUPCAKE_GL(glBlendColor), CUPCAKE_GL(glBlendEquation),
    CUPCAKE_GL(glBlendEquationSeparate), CUPCAKE_GL(glBlendFunc), CUPCAKE_GL(glBlendFuncSeparate),
    CUPCAKE_GL(glBufferData), CUPCAKE_GL(glBufferSubData), CUPCAKE_GL(glCheckFramebufferStatus),
    CUPCAKE_GL(glClear), CUPCAKE_GL(glClearColor), CUPCAKE_GL(glClearDepthf),
    CUPCAKE_GL(glClearStencil), CUPCAKE_GL(glColorMask), CUPCAKE_GL(glCompileShader),
    CUPCAKE_GL(glCompressedTexImage2D), CUPCAKE_GL(glCompressedTexSubImage2D),
    CUPCAKE_GL(glCopyTexImage2D), CUPCAKE_GL(glCopyTexSubImage2D), CUPCAKE_GL(glCreateProgram),
    CUPCAKE_GL(glCreateShader), CUPCAKE_GL(glCullFace), CUPCAKE_GL(glDeleteBuffers),
    CUPCAKE_GL(glDeleteFramebuffers), CUPCAKE_GL(glDeleteProgram),
    CUPCAKE_GL(glDeleteRenderbuffers), CUPCAKE_GL(glDeleteShader), CUPCAKE_GL(glDeleteTextures),
    CUPCAKE_GL(glDepthFunc), CUPCAKE_GL(glDepthMask), CUPCAKE_GL(glDepthRangef),
    CUPCAKE_GL(glDetachShader), CUPCAKE_GL(glDisable), CUPCAKE_GL(glDisableVertexAttribArray),
    CUPCAKE_GL(glDrawArrays), CUPCAKE_GL(glDrawElements), CUPCAKE_GL(glEnable),
    CUPCAKE_GL(glEnableVertexAttribArray), CUPCAKE_GL(glFinish), CUPCAKE_GL(glFlush),
    CUPCAKE_GL(glFramebufferRenderbuffer), CUPCAKE_GL(glFramebufferTexture2D),
    CUPCAKE_GL(glFrontFace), CUPCAKE_GL(glGenBuffers), CUPCAKE_GL(glGenFramebuffers),
    CUPCAKE_GL(glGenRenderbuffers), CUPCAKE_GL(glGenTextures), CUPCAKE_GL(glGenerateMipmap),
    CUPCAKE_GL(glGetActiveAttrib), CUPCAKE_GL(glGetActiveUniform),
    CUPCAKE_GL(glGetAttachedShaders), CUPCAKE_GL(glGetAttribLocation), CUPCAKE_GL(glGetBooleanv),
    CUPCAKE_GL(glGetBufferParameteriv), CUPCAKE_GL(glGetError), CUPCAKE_GL(glGetFloatv),
    CUPCAKE_GL(glGetFramebufferAttachmentParameteriv), CUPCAKE_GL(glGetIntegerv),
    CUPCAKE_GL(glGetProgramInfoLog), CUPCAKE_GL(glGetProgramiv),
    CUPCAKE_GL(glGetRenderbufferParameteriv), CUPCAKE_GL(glGetShaderInfoLog),
    CUPCAKE_GL(glGetShaderPrecisionFormat), CUPCAKE_GL(glGetShaderSource),
    CUPCAKE_GL(glGetShaderiv), CUPCAKE_GL(glGetString), CUPCAKE_GL(glGetTexParameterfv),
    CUPCAKE_GL(glGetTexParameteriv), CUPCAKE_GL(glGetUniformLocation), CUPCAKE_GL(glGetUniformfv),
    CUPCAKE_GL(glGetUniformiv), CUPCAKE_GL(glGetVertexAttribPointerv),
    CUPCAKE_GL(glGetVertexAttribfv), CUPCAKE_GL(glGetVertexAttribiv), CUPCAKE_GL(glHint),
    CUPCAKE_GL(glIsBuffer), CUPCAKE_GL(glIsEnabled), CUPCAKE_GL(glIsFramebuffer),
    CUPCAKE_GL(glIsProgram), CUPCAKE_GL(glIsRenderbuffer), CUPCAKE_GL(glIsShader),
    CUPCAKE_GL(glIsTexture), CUPCAKE_GL(glLineWidth), CUPCAKE_GL(glLinkProgram),
    CUPCAKE_GL(glPixelStorei), CUPCAKE_GL(glPolygonOffset), CUPCAKE_GL(glReadPixels),
    CUPCAKE_GL(glReleaseShaderCompiler), CUPCAKE_GL(glRenderbufferStorage),
    CUPCAKE_GL(glSampleCoverage), CUPCAKE_GL(glScissor), CUPCAKE_GL(glShaderBinary),
    CUPCAKE_GL(glShaderSource), CUPCAKE_GL(glStencilFunc), CUPCAKE_GL(glStencilFuncSeparate),
    CUPCAKE_GL(glStencilMask), CUPCAKE_GL(glStencilMaskSeparate), CUPCAKE_GL(glStencilOp),
    CUPCAKE_GL(glStencilOpSeparate), CUPCAKE_GL(glTexImage2D), CUPCAKE_GL(glTexParameterf),
    CUPCAKE_GL(glTexParameterfv), CUPCAKE_GL(glTexParameteri), CUPCAKE_GL(glTexParameteriv),
    CUPCAKE_GL(glTexSubImage2D), CUPCAKE_GL(glUniform1f), CUPCAKE_GL(glUniform1fv),
    CUPCAKE_GL(glUniform1i), CUPCAKE_GL(glUniform1iv), CUPCAKE_GL(glUniform2f),
    CUPCAKE_GL(glUniform2fv), CUPCAKE_GL(glUniform2i), CUPCAKE_GL(glUniform2iv),
    CUPCAKE_GL(glUniform3f), CUPCAKE_GL(glUniform3fv), CUPCAKE_GL(glUniform3i),
    CUPCAKE_GL(glUniform3iv), CUPCAKE_GL(glUniform4f), CUPCAKE_GL(glUniform4fv),
    CUPCAKE_GL(glUniform4i), CUPCAKE_GL(glUniform4iv), CUPCAKE_GL(glUniformMatrix2fv),
    CUPCAKE_GL(glUniformMatrix3fv), CUPCAKE_GL(glUniformMatrix4fv), CUPCAKE_GL(glUseProgram),
    CUPCAKE_GL(glValidateProgram), CUPCAKE_GL(glVertexAttrib1f), CUPCAKE_GL(glVertexAttrib1fv),
    CUPCAKE_GL(glVertexAttrib2f), CUPCAKE_GL(glVertexAttrib2fv), CUPCAKE_GL(glVertexAttrib3f),
    CUPCAKE_GL(glVertexAttrib3fv), CUPCAKE_GL(glVertexAttrib4f), CUPCAKE_GL(glVertexAttrib4fv),
    CUPCAKE_GL(glVertexAttribPointer), CUPCAKE_GL(glViewport),
};
// clang-format on
#undef CUPCAKE_GL

// The loader handed to the renderer's init. It compares names one by one, which is cheap enough
// because it is passed only when a renderer starts: at construction and after a restored context.
// An unknown name gives nullptr.
void* glFunction(const char* name) {
    for (const GlFunction& f : kGlFunctions)
        if (std::strcmp(f.name, name) == 0) return f.address;
    return nullptr;
}

// The data pointer is the canvas that registered the callback, passed as this in the constructor.
EM_BOOL onContextLost(int, const void*, void* data) {
    static_cast<WebCanvas*>(data)->contextLost();
    return EM_TRUE; // asks the browser to give it back
}

// Called by the browser, with no caller of ours to take an error, so a failure is only logged. The
// renderer then stays empty: lost() remains true and draw() does nothing.
EM_BOOL onContextRestored(int, const void*, void* data) {
    std::string error;
    if (!static_cast<WebCanvas*>(data)->contextRestored(error))
        std::fprintf(stderr, "cupcake: %s\n", error.c_str());
    return EM_TRUE;
}

} // namespace

// Sets up in a fixed order: size, context, renderer, then callbacks. A constructor that throws
// never reaches the destructor, so each failing step must undo the earlier ones itself.
WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {
    // Sized first: the context then makes its drawing buffer once, at this size.
    fit();
    EmscriptenWebGLContextAttributes attributes;
    // Fills in the defaults first, so that fields not set below still hold defined values.
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 1 is the browser's form of OpenGL ES 2, which is what the function table covers.
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // The canvas is opaque: alpha left in the drawing buffer cannot let the page show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_TRUE; // the renderer's masks
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    // The buffer's contents are not kept once the browser has shown them, so a frame cannot build
    // on the picture of the one before.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE; // software drawing is still drawing
    attributes.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    // A valid handle is positive; zero or a negative error code means failure, and that number
    // goes into the message.
    if (context_ <= 0)
        throw WebError("cannot open a WebGL 1 context on \"" + selector_ + "\" (error " +
                       std::to_string(context_) + ")");
    std::string error;
    if (!startRenderer(error)) {
        // The destructor will not run after this throw, so the context is given back here.
        emscripten_webgl_destroy_context(context_);
        throw WebError(error);
    }
    // Registered last, so a failed construction leaves no callback holding a pointer to a dead
    // object. The callbacks keep this address, which holds because the class can be neither copied
    // nor moved.
    emscripten_set_webglcontextlost_callback(selector_.c_str(), this, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, EM_TRUE, onContextRestored);
}

// Shared by the constructor and contextRestored, which reuses the same context handle. The context
// is made current first because the renderer's GL calls go to whichever context is current.
bool WebCanvas::startRenderer(std::string& error) {
    emscripten_webgl_make_context_current(context_);
    auto renderer = std::make_unique<platform::render::GlRenderer>();
    // Built in a local and moved into the member only on success, so a non-null renderer_ is
    // always one whose init succeeded. The false selects the ES path rather than desktop GL.
    if (!renderer->init(glFunction, false, error)) {
        error = "cannot start the WebGL renderer: " + error;
        return false;
    }
    renderer_ = std::move(renderer);
    return true;
}

// The empty renderer_ is itself the mark of a lost context: draw(), describe() and lost() all test
// it.
void WebCanvas::contextLost() {
    renderer_.reset(); // its GL objects went with the context
}

bool WebCanvas::contextRestored(std::string& error) {
    // Emptied before the new start, so that a failed one leaves the canvas marked as lost instead
    // of keeping a renderer whose GL objects are gone.
    renderer_.reset();
    return startRenderer(error);
}

WebCanvas::~WebCanvas() {
    // Another context may be current by now. The renderer is dropped by hand because members are
    // destroyed only after this body, when the context would already be gone.
    emscripten_webgl_make_context_current(context_);
    renderer_.reset(); // its GL objects go while the context is current
    emscripten_webgl_destroy_context(context_);
}

// Works out the buffer size from the element's CSS size and the pixel ratio. An element of 390 by
// 844 at ratio 3 is held to ratio 2 and gets 780 by 1688 pixels.
bool WebCanvas::fit() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    // An element with no size, such as a hidden one, counts as 1 by 1, so later sizes are never
    // zero. The CSS size is stored before the early return because it can change while the pixels
    // do not: 400 at ratio 1 and 200 at ratio 2 both give 400.
    cssWidth_ = std::max(w, 1.0);
    cssHeight_ = std::max(h, 1.0);
    // A ratio below 1, as on a page zoomed out, still gives one pixel per CSS pixel.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    int pw = std::max(1, int(std::lround(cssWidth_ * ratio)));
    int ph = std::max(1, int(std::lround(cssHeight_ * ratio)));
    // Compares with the last fit, not with the canvas itself. The stored sizes start at zero, so
    // the first call always goes on and returns true.
    if (pw == pixelWidth_ && ph == pixelHeight_) return false;
    pixelWidth_ = pw;
    pixelHeight_ = ph;
    // A canvas already at this size keeps its drawing buffer: setting the size makes a new one.
    int now_w = 0, now_h = 0;
    emscripten_get_canvas_element_size(selector_.c_str(), &now_w, &now_h);
    if (now_w != pw || now_h != ph) emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
    // True even when the canvas already had this size, since the stored size did change.
    return true;
}

void WebCanvas::draw(const platform::render::DrawList& list, platform::render::TextureStore& textures,
                     const std::function<void(const std::string&)>& onError) {
    // Between a loss and a successful restore there is no renderer; the frame is skipped without a
    // call to onError.
    if (renderer_) renderer_->draw(list, textures, onError);
}

} // namespace backend
