// The textures the frame index names: one id per image file, its size read on first use, and the
// decoding of PNG files into premultiplied RGBA for upload. CPU only; the renderer owns the GL side.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::render {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // premultiplied by alpha, rows from the top
};

// Decodes a PNG (or any image stb_image reads) into premultiplied RGBA; false with a one-line reason
// in error when the file is missing or unreadable.
bool decodeImage(const std::string& path, Image& out, std::string& error);

// Decodes like decodeImage, halving the picture's size (averaging 2 x 2 pixels) the given number of
// times, or fewer when it would fall below 1 pixel; a big picture never exists twice at full size.
bool decodeImageReduced(const std::string& path, int halvings, Image& out, std::string& error);

// Writes RGBA rows (from the top) as a PNG file through writeOutput (no partial file is left); false
// with a one-line reason naming the file in error.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

class TextureStore {
  public:
    struct Entry {
        std::string path;
        int width = 0, height = 0;
        bool readable = false;
        // The most screen pixels a texel of it is drawn at, at its sprites' own size (their object's
        // scale aside): below 1 the file holds more detail than the screen shows.
        float screenPixelsPerTexel = 0;
    };

    TextureStore();

    // Decodes the image of an id for upload, with no more detail than the screen shows (keeping at
    // least 1.25 texels a pixel at the sprites' own size); false with a reason.
    bool takeImage(int id, Image& out, std::string& error) const;
    // Records that a texel of the image is drawn at that many screen pixels.
    void noteDrawScale(int id, float screenPixelsPerTexel);

    // Id (1 and up) of the image at path, its size read from the file on first use. Returns -1 when
    // the file cannot be read; the first such call for a path sets error, later ones leave it alone.
    int lookup(const std::string& path, std::string* error = nullptr);
    const Entry& entry(int id) const { return entries_[size_t(id)]; }
    // Ids below this exist (id 0 is the built-in white texture).
    int count() const { return int(entries_.size()); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byPath_;
};

} // namespace platform::render
