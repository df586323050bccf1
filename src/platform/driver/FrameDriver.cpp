// The frame's order, the banner's place and the cursor rule, written once for every backend.
#include "platform/driver/FrameDriver.h"

#include "platform/core/Errors.h"
#include "platform/driver/StopRequest.h"

namespace platform {

FrameDriver::FrameDriver(Engine& engine, DriverOptions options)
    : engine_(engine), options_(std::move(options)), overlays_(engine, options_.interactive) {
    engine_.app().setLinkOpener(options_.launch);
    overlays_.afterFrame();
}

FrameDriver::~FrameDriver() {
    engine_.app().setLinkOpener(nullptr);
}

bool FrameDriver::running() const {
    return !ended_ && !engine_.app().quitRequested() && !runMustEnd(engine_) &&
           (!options_.maxFrames || frames_ < *options_.maxFrames);
}

bool FrameDriver::frame(int screenWidth, int screenHeight, const Input& player) {
    if (!running()) return false;
    // The input source's calls, the overlays and the frame all act on this engine.
    Engine::Scope scope(engine_);
    Input in = player;
    if (options_.input) {
        if (!options_.input->nextFrame(engine_, scripted_)) {
            ended_ = true;
            return false;
        }
        in = scripted_;
    }
    Input game = overlays_.update(in, screenWidth, screenHeight);
    fitScreen(screenWidth, screenHeight);
    // A desktop player never loses the pointer: a hidden cursor shows again on release.
    if (game.released || in.released) engine_.app().setCursorVisible(true);
    engine_.tick(game);
    ++frames_;
    overlays_.afterFrame();
    engine_.camera().setPlayArea(overlays_.playArea());
    if (!engine_.fatalError().empty()) throw ContentError(engine_.fatalError());
    return true;
}

void FrameDriver::fitScreen(int screenWidth, int screenHeight) {
    // The camera and canvases fill what the banner leaves, as the overlays laid it out.
    engine_.camera().setScreen(screenWidth, screenHeight);
    engine_.camera().setPlayArea(overlays_.playArea());
}

const render::DrawList& FrameDriver::picture() {
    scene_.build(engine_, list_);
    overlays_.draw(list_);
    return list_;
}

void FrameDriver::prefetchTextures() {
    scene_.build(engine_, list_);
    std::vector<int> ids;
    for (const render::Batch& b : list_.batches())
        ids.push_back(b.texture);
    textures_.prefetch(ids);
}

void FrameDriver::draw() {
    if (!screen_) return;
    picture();
    screen_->draw(list_, textures_, [this](const std::string& error) { engine_.logError(error); });
}

void FrameDriver::screenshot(const std::string& file) {
    if (!screen_) throw OutputError(file + ": cannot write the screenshot: this build draws nothing");
    draw();
    std::vector<uint8_t> rgba;
    std::string error;
    if (!screen_->read(list_.width, list_.height, rgba, error))
        throw OutputError(file + ": cannot write the screenshot: " + error);
    if (!render::writePng(file, list_.width, list_.height, rgba, error)) throw OutputError(error);
}

ScreenshotHook FrameDriver::screenshotHook() {
    return [this](Engine&, const std::string& file) { screenshot(file); };
}

} // namespace platform
