// The sprite collection's index reader and the Sprite component's frame choice.
#include "platform/Sprite.h"

#include "platform/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Serves both the collection-wide value and a frame's own. The type is tested first because
// get<float>() on a non-number would throw the JSON library's own error, without the place named
// in where. Zero is refused along with negative values.
float readPixelsPerUnit(const nlohmann::json& j, const std::string& where) {
    if (!j.is_number() || j.get<float>() <= 0) throw ContentError(where + ": \"pixelsPerUnit\" must be above 0");
    return j.get<float>();
}

SpriteFrame readFrame(const std::string& name, const nlohmann::json& j, float pixelsPerUnit,
                      const std::string& source, const std::string& directory) {
    std::string where = source + ": frame \"" + name + "\"";
    if (!j.is_object()) throw ContentError(where + ": expected an object");
    SpriteFrame f;
    f.name = name;
    auto texture = j.find("texture");
    if (texture == j.end() || !texture->is_string() || texture->get<std::string>().empty())
        throw ContentError(where + ": \"texture\" must be a file name");
    // A texture is looked for beside its index: in directory "art", "a.png" becomes art/a.png. An
    // index path with no directory part gives an empty directory, and the name stays as written.
    f.texture = directory.empty() ? texture->get<std::string>()
                                  : (std::filesystem::path(directory) / texture->get<std::string>()).string();
    auto rect = j.find("rect");
    // The order of the tests matters: rect may only be dereferenced once it is known to exist, and
    // the four reads below rely on the size of 4. A number written as 4.0 counts as a float and is
    // refused.
    if (rect == j.end() || !rect->is_array() || rect->size() != 4 ||
        !std::all_of(rect->begin(), rect->end(), [](const nlohmann::json& v) { return v.is_number_integer(); }))
        throw ContentError(where + ": \"rect\" must be [x, y, width, height] in whole pixels");
    f.x = (*rect)[0].get<int>();
    f.y = (*rect)[1].get<int>();
    f.width = (*rect)[2].get<int>();
    f.height = (*rect)[3].get<int>();
    if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0)
        throw ContentError(where + ": \"rect\" needs a position of 0 or more and a size above 0");
    f.pixelsPerUnit = pixelsPerUnit;
    // The frame's own value wins over the index-wide one passed in.
    if (auto ppu = j.find("pixelsPerUnit"); ppu != j.end()) f.pixelsPerUnit = readPixelsPerUnit(*ppu, where);
    // Unknown keys stop the load, so a misspelt "pixelsPerUnit" cannot silently leave the frame on
    // the default.
    for (auto& [key, value] : j.items())
        if (key != "texture" && key != "rect" && key != "pixelsPerUnit")
            throw ContentError(where + ": unknown field \"" + key + "\"");
    return f;
}

} // namespace

// ---------------------------------------------------------------- SpriteCollection

bool SpriteCollection::loadIndex(const std::string& path) {
    // False means only that the file could not be opened. Once it is open, bad content leaves
    // through readIndex as a ContentError.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    readIndex(text.str(), path, std::filesystem::path(path).parent_path().string());
    return true;
}

void SpriteCollection::readIndex(std::string_view text, const std::string& source, const std::string& directory) {
    // With exceptions turned off, malformed text comes back as a discarded value, which lets the
    // error name the source.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw ContentError(source + ": not valid JSON");
    if (!j.is_object()) throw ContentError(source + ": expected an object with \"frames\"");
    float pixelsPerUnit = 100;
    if (auto ppu = j.find("pixelsPerUnit"); ppu != j.end()) pixelsPerUnit = readPixelsPerUnit(*ppu, source);
    auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_object()) throw ContentError(source + ": \"frames\" must be an object");
    // Frames are gathered here first and stored only after the last one has been read, so an error
    // in any of them leaves the collection as it was.
    std::vector<SpriteFrame> read;
    for (auto& [name, value] : frames->items()) read.push_back(readFrame(name, value, pixelsPerUnit, source, directory));
    // A name already present from an earlier index is replaced. The move is only a cast until the
    // assignment runs, so f.name is still intact when it serves as the key.
    for (auto& f : read) frames_[f.name] = std::move(f);
}

const SpriteFrame* SpriteCollection::find(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- Sprite

bool Sprite::knows(std::string_view name) const {
    // A declared name counts as known even without a collection or an image for it, so show can
    // accept a name for which frameInfo then returns null.
    if (std::find(declared_.begin(), declared_.end(), name) != declared_.end()) return true;
    const SpriteCollection* frames = engine().trySystem<SpriteCollection>();
    return frames && frames->find(name);
}

bool Sprite::show(const std::string& name) {
    // An unknown name is logged and the sprite keeps the frame it had.
    if (!knows(name)) {
        engine().logError("no sprite frame \"" + name + "\"");
        return false;
    }
    frame_ = name;
    return true;
}

void Sprite::declare(const std::string& name) {
    if (std::find(declared_.begin(), declared_.end(), name) == declared_.end()) declared_.push_back(name);
}

const SpriteFrame* Sprite::frameInfo() const {
    // Null has three causes: no frame chosen, no collection installed, or a name that was declared
    // but has no image. Callers have to cope with it, as drawSize does.
    if (frame_.empty()) return nullptr;
    const SpriteCollection* frames = engine().trySystem<SpriteCollection>();
    return frames ? frames->find(frame_) : nullptr;
}

Vec3 Sprite::drawSize() const {
    // One nonzero component is enough for the explicit size to be used as it stands; otherwise the
    // frame's size applies, and 1 by 1 when there is no frame data.
    if (size.x != 0 || size.y != 0) return size;
    if (const SpriteFrame* f = frameInfo()) return f->size();
    return {1, 1, 0};
}

void Sprite::readFrame(Sprite& s, const nlohmann::json& j, const ReferenceResolver&) {
    std::string name;
    readValue(j, name);
    if (name.empty()) throw ContentError("expected a frame name");
    // Declaring the name first makes it known, so frame_ can be set directly without the check in
    // show, and the scene file may name a frame no index holds.
    s.declare(name);
    s.frame_ = name;
}

// Only adds names that show will accept; the current frame stays as it is, and repeated names are
// dropped by declare.
void Sprite::readFrames(Sprite& s, const nlohmann::json& j, const ReferenceResolver&) {
    std::vector<std::string> names;
    readValue(j, names);
    for (auto& n : names) s.declare(n);
}

} // namespace platform
