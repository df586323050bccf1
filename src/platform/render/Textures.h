// The textures the frame index names: one id per image file, its size read on first use, and the
// decoding of PNG files into premultiplied RGBA for upload. CPU only; the renderer owns the GL side.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::render {

// Bytes in one malloc'd block: the decoder's own buffer is kept as it is, never copied, so a big
// picture exists once while it waits for upload.
class Pixels {
  public:
    Pixels() = default;
    // Takes over a block from malloc (or the decoder) of `size` bytes.
    Pixels(uint8_t* block, size_t size) : block_(block), size_(size) {}
    static Pixels allocate(size_t size) { return {static_cast<uint8_t*>(std::malloc(size)), size}; }
    uint8_t* data() { return block_.get(); }
    const uint8_t* data() const { return block_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t& operator[](size_t i) { return block_.get()[i]; }
    const uint8_t& operator[](size_t i) const { return block_.get()[i]; }

  private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> block_;
    size_t size_ = 0;
};

struct Image {
    int width = 0, height = 0;
    Pixels rgba; // premultiplied by alpha, rows from the top
};

// Decodes a PNG (or any image stb_image reads) into premultiplied RGBA; false with a one-line reason
// in error when the file is missing or unreadable.
bool decodeImage(const std::string& path, Image& out, std::string& error);

// Decodes like decodeImage, shrunk to `scale` of its size a side (rounded up, at least 1 pixel; 1 or
// more keeps it as it is), each new pixel the mean of the old ones it covers.
bool decodeImageScaled(const std::string& path, float scale, Image& out, std::string& error);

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
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // Decodes the image of an id for upload, with no more detail than the screen shows at the
    // sprites' own size (a picture shown at 0.8 of its size or more stays whole); false with a reason. Hands
    // out the picture prefetch() made, waiting for it when it is not ready yet. Safe from several threads.
    bool takeImage(int id, Image& out, std::string& error);
    // Starts decoding these textures on worker threads (at the detail noted so far), so that the
    // first frame's pictures are ready when the window is: start-up opens the window meanwhile.
    // Does nothing in a build without threads.
    void prefetch(const std::vector<int>& ids);
    // Decodes these textures (as takeImage) side by side on worker threads and hands each to ready
    // on this thread as soon as it is done, so that few decoded pictures exist at once; one by one
    // in a build without threads. Big pictures decode one at a time.
    using Ready = std::function<void(int id, bool ok, Image& image, const std::string& error)>;
    void decodeEach(const std::vector<int>& ids, const Ready& ready);
    // Records that a texel of the image is drawn at that many screen pixels.
    void noteDrawScale(int id, float screenPixelsPerTexel);

    // Id (1 and up) of the image at path, its size read from the file on first use. Returns -1 when
    // the file cannot be read; the first such call for a path sets error, later ones leave it alone.
    int lookup(const std::string& path, std::string* error = nullptr);
    const Entry& entry(int id) const { return entries_[size_t(id)]; }
    // Ids below this exist (id 0 is the built-in white texture).
    int count() const { return int(entries_.size()); }

    // The textures the loaded scenes use, set when the scenes change; the renderer lets the others
    // go. Raises releases().
    void useOnly(const std::vector<int>& ids);
    // False for a texture no loaded scene uses since the last useOnly (true before any).
    bool inUse(int id) const { return size_t(id) >= inUse_.size() || inUse_[size_t(id)]; }
    uint32_t releases() const { return releases_; }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byPath_;
    std::vector<bool> inUse_;
    struct Batch;
    std::unique_ptr<Batch> prefetch_;
    std::mutex bigOne_; // held while a big picture decodes
    uint32_t releases_ = 0;
};

} // namespace platform::render
