// Sprite animator clock, frame choice and completion, and the clip reader for scene files.
#include "platform/motion/SpriteAnimator.h"

#include "platform/core/JsonFields.h"
#include "platform/media/Sprite.h"

namespace platform {

namespace {
// Clock slack so that frame k shows, and a clip of n frames ends, on the engine frame where k / fps
// or n / fps seconds have passed, despite the rounding of the summed frame times.
constexpr double kSlack = 1e-6;
} // namespace

const SpriteClip* SpriteAnimator::currentClip() const {
    return current_ >= 0 && current_ < int(clips.size()) ? &clips[size_t(current_)] : nullptr;
}

void SpriteAnimator::play() {
    if (currentClip()) return start(current_);
    if (defaultClip.empty()) {
        if (clips.empty())
            return engine().logError("sprite animator of \"" + object().name() + "\" has no clips");
        return start(0);
    }
    play(defaultClip);
}

void SpriteAnimator::play(const std::string& clip) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip) return start(int(i));
    engine().logError("no sprite clip \"" + clip + "\" on \"" + object().name() + "\"");
}

void SpriteAnimator::start(int clip) {
    current_ = clip;
    time_ = 0;
    state_ = State::Playing;
    shown_ = SIZE_MAX;
    showFrame(0);
}

void SpriteAnimator::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void SpriteAnimator::resume() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void SpriteAnimator::showFrame(size_t index) {
    const SpriteClip* clip = currentClip();
    if (!clip || index == shown_ || index >= clip->frames.size()) return;
    shown_ = index;
    if (Sprite* sprite = object().tryGet<Sprite>()) {
        // A clip's frames come from the scene file, so the sprite may show them.
        sprite->declare(clip->frames[index]);
        sprite->show(clip->frames[index]);
    }
}

void SpriteAnimator::advance(double dt) {
    const SpriteClip* clip = currentClip();
    if (state_ != State::Playing || !clip || clip->frames.empty()) return;
    time_ += dt;
    size_t count = clip->frames.size();
    size_t index = size_t(time_ * clip->fps + kSlack);
    if (clip->loop) return showFrame(index % count);
    if (index < count) return showFrame(index);
    showFrame(count - 1);
    state_ = State::Stopped;
    // The callback may replace the slot or the clips, so it runs on copies.
    auto keep = self<SpriteAnimator>();
    Completion callback = completion_;
    SpriteClip finished = *clip;
    if (callback) engine().guard([&] { callback(*this, finished); });
}

void SpriteAnimator::onActivate() {
    engine().system<SpriteAnimators>().add(*this);
    if (!object().tryGet<Sprite>())
        engine().logError("sprite animator of \"" + object().name() + "\" has no Sprite");
    if (playOnAwake) play();
}

void SpriteAnimator::readClips(SpriteAnimator& a, const nlohmann::json& j, const ReferenceResolver&) {
    if (!j.is_array()) throw ContentError("expected a list of clips");
    std::vector<SpriteClip> clips;
    for (const nlohmann::json& entry : j) {
        SpriteClip c;
        JsonFields in(entry, "clip " + std::to_string(clips.size() + 1), {"name", "frames", "fps", "loop"});
        in.require("name", c.name);
        in.rename("clip \"" + c.name + "\"");
        in.require("frames", c.frames);
        if (c.frames.empty()) in.fail("\"frames\" must list at least one frame");
        in.readPositive("fps", c.fps);
        in.read("loop", c.loop);
        for (auto& other : clips)
            if (other.name == c.name) in.fail("clip named twice");
        clips.push_back(std::move(c));
    }
    a.clips = std::move(clips);
}

void SpriteAnimators::advance(double dt) {
    animators_.forEachRunning([&](SpriteAnimator& a) { a.engine().guard([&] { a.advance(dt); }); });
}

} // namespace platform
