// The sprite collection's index reader and the Sprite component's frame choice.
#include "platform/media/Sprite.h"

#include "platform/core/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Turns index text into named frames and lets a sprite choose among them. loadIndex reads the file
// and passes its text to readIndex, which has readIndexFrame check the entries before the frame
// table is touched. A Sprite keeps just the name of its frame and looks the region up again
// whenever it is asked for, so a name that is declared but not in the collection can be shown and
// simply has no region.
SpriteFrame readIndexFrame(const std::string& name, const nlohmann::json& j, float pixelsPerUnit,
                           const std::string& source, const std::string& directory) {
    JsonFields in(j, source + ": frame \"" + name + "\"", {"texture", "rect", "pixelsPerUnit"});
    SpriteFrame f;
    f.name = name;
    // The file's value stands unless the frame gives its own below. A 40 x 180 region at 200
    // pixels a unit measures 0.2 x 0.9 units.
    f.pixelsPerUnit = pixelsPerUnit;
    in.require("texture", f.texture);
    if (f.texture.empty()) in.fail("\"texture\" must be a file name");
    if (!directory.empty()) f.texture = (std::filesystem::path(directory) / f.texture).string();
    if (!in.has("rect")) in.fail("missing \"rect\"");
    const nlohmann::json& rect = in.at("rect");
    if (!rect.is_array() || rect.size() != 4 ||
        !std::all_of(rect.begin(), rect.end(), [](const nlohmann::json& v) { return v.is_number_integer(); }))
        in.fail("\"rect\" must be [x, y, width, height] in whole pixels");
    // Read wide and bounded before any sum: no texture is larger than kLargestTexture a side.
    long long r[4];
    for (size_t i = 0; i < 4; ++i) {
        r[i] = rect[i].is_number_unsigned() && rect[i].get<unsigned long long>() > (1ULL << 62)
                   ? (1LL << 62)
                   : rect[i].get<long long>();
    }
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0)
        in.fail("\"rect\" needs a position of 0 or more and a size above 0");
    if (r[0] + r[2] > SpriteCollection::kLargestTexture || r[1] + r[3] > SpriteCollection::kLargestTexture)
        in.fail("\"rect\" must lie within " + std::to_string(SpriteCollection::kLargestTexture) + " x " +
                std::to_string(SpriteCollection::kLargestTexture) + " pixels");
    f.x = int(r[0]), f.y = int(r[1]), f.width = int(r[2]), f.height = int(r[3]);
    in.readPositive("pixelsPerUnit", f.pixelsPerUnit);
    return f;
}

} // namespace

// ---------------------------------------------------------------- SpriteCollection

bool SpriteCollection::loadIndex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // For "art/index.json" the folder is "art"; a bare file name gives an empty one, and the
    // textures then stay as written.
    readIndex(text.str(), path, std::filesystem::path(path).parent_path().string());
    return true;
}

void SpriteCollection::readIndex(std::string_view text, const std::string& source,
                                 const std::string& directory) {
    // With exceptions turned off, bad text comes back as a discarded value, so the error can name
    // the source.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw ContentError(source + ": not valid JSON");
    JsonFields in(j, source, {"pixelsPerUnit", "frames"});
    float pixelsPerUnit = 100;
    in.readPositive("pixelsPerUnit", pixelsPerUnit);
    if (!in.has("frames") || !in.at("frames").is_object()) in.fail("\"frames\" must be an object");
    // Frames are gathered here first, so an error in a later entry leaves the collection as it
    // was.
    std::vector<SpriteFrame> read;
    for (auto& [name, value] : in.at("frames").items())
        read.push_back(readIndexFrame(name, value, pixelsPerUnit, source, directory));
    // std::move only casts, so f.name is still whole when it is used as the key. Replacing a known
    // frame assigns into its existing entry, so pointers from find stay valid but see the new
    // values.
    for (auto& f : read)
        frames_[f.name] = std::move(f);
}

const SpriteFrame* SpriteCollection::find(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- Sprite

bool Sprite::knows(std::string_view name) const {
    // Declared names come first, so a sprite can show them with no collection installed.
    if (std::find(declared_.begin(), declared_.end(), name) != declared_.end()) return true;
    const SpriteCollection* frames = engine().trySystem<SpriteCollection>();
    return frames && frames->find(name);
}

bool Sprite::show(const std::string& name) {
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
    if (frame_.empty()) return nullptr;
    const SpriteCollection* frames = engine().trySystem<SpriteCollection>();
    return frames ? frames->find(frame_) : nullptr;
}

Vec3 Sprite::drawSize() const {
    // Only 0 x 0 counts as unset: a size of 3 x 0 is returned as it is.
    if (size.x != 0 || size.y != 0) return size;
    if (const SpriteFrame* f = frameInfo()) return f->size();
    return {1, 1, 0};
}

void Sprite::readFrame(Sprite& s, const nlohmann::json& j, const ReferenceResolver&) {
    std::string name;
    readValue(j, name);
    if (name.empty()) throw ContentError("expected a frame name");
    // Declared and set directly rather than through show, so loading a scene neither needs the
    // collection nor logs an error for a frame it lacks.
    s.declare(name);
    s.frame_ = name;
}

void Sprite::readFrames(Sprite& s, const nlohmann::json& j, const ReferenceResolver&) {
    std::vector<std::string> names;
    readValue(j, names);
    for (auto& n : names)
        s.declare(n);
}

void Sprite::readMask(Sprite& s, const nlohmann::json& j, const ReferenceResolver&) {
    std::string role;
    readValue(j, role);
    // MaskRole::None has no word of its own; a scene gets it by leaving the field out.
    if (role == "cut")
        s.mask = MaskRole::Cut;
    else if (role == "clip")
        s.mask = MaskRole::Clip;
    else
        throw ContentError("expected \"cut\" or \"clip\", not \"" + role + "\"");
}

} // namespace platform
