// Image files: sizes, decoding into premultiplied RGBA, and PNG writing for screenshots.
#include "platform/render/Textures.h"

#include "platform/core/Errors.h"
#include "platform/core/Output.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>

namespace platform::render {

bool decodeImage(const std::string& path, Image& out, std::string& error) {
    return decodeImageReduced(path, 0, out, error);
}

bool decodeImageReduced(const std::string& path, int halvings, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = "cannot read texture \"" + path + "\": " + stbi_failure_reason();
        return false;
    }
    size_t n = size_t(w) * size_t(h) * 4;
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
    }
    // Averaging premultiplied pixels keeps soft edges clean. The first halving reads the decoder's
    // buffer, which then goes at once.
    std::vector<uint8_t> rgba;
    const unsigned char* from = pixels;
    for (int k = 0; k < halvings && w >= 2 && h >= 2; ++k) {
        int hw = w / 2, hh = h / 2;
        std::vector<uint8_t> half(size_t(hw) * size_t(hh) * 4);
        for (int y = 0; y < hh; ++y) {
            const unsigned char* top = from + size_t(2 * y) * size_t(w) * 4;
            const unsigned char* bottom = top + size_t(w) * 4;
            uint8_t* to = &half[size_t(y) * size_t(hw) * 4];
            for (int x = 0; x < hw; ++x)
                for (size_t c = 0; c < 4; ++c) {
                    size_t l = size_t(2 * x) * 4 + c, r = l + 4;
                    to[size_t(x) * 4 + c] =
                        uint8_t((unsigned(top[l]) + top[r] + bottom[l] + bottom[r] + 2) / 4);
                }
        }
        rgba = std::move(half);
        from = rgba.data();
        w = hw;
        h = hh;
        if (pixels) stbi_image_free(pixels), pixels = nullptr;
    }
    if (pixels) {
        rgba.assign(pixels, pixels + n);
        stbi_image_free(pixels);
    }
    out.width = w;
    out.height = h;
    out.rgba = std::move(rgba);
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        error = path + ": cannot write the screenshot: no picture to write";
        return false;
    }
    // Encoded in memory first, so the file is written (and checked) in one go.
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = path + ": cannot write the screenshot: cannot encode the picture";
        return false;
    }
    try {
        writeOutput(path, png, "screenshot");
    } catch (const OutputError& e) {
        error = e.what();
        return false;
    }
    return true;
}

TextureStore::TextureStore() {
    entries_.push_back({"(white)", 1, 1, true});
}

bool TextureStore::takeImage(int id, Image& out, std::string& error) const {
    const Entry& e = entry(id);
    int halvings = 0;
    for (float scale = e.screenPixelsPerTexel; scale > 0 && scale * 2 <= 0.8f && halvings < 4; scale *= 2)
        ++halvings;
    return decodeImageReduced(e.path, halvings, out, error);
}

void TextureStore::noteDrawScale(int id, float screenPixelsPerTexel) {
    if (id > 0 && id < count())
        entries_[size_t(id)].screenPixelsPerTexel =
            std::max(entries_[size_t(id)].screenPixelsPerTexel, screenPixelsPerTexel);
}

int TextureStore::lookup(const std::string& path, std::string* error) {
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return entries_[size_t(it->second)].readable ? it->second : -1;
    Entry e{path, 0, 0, false};
    int channels = 0;
    e.readable = stbi_info(path.c_str(), &e.width, &e.height, &channels) != 0;
    int id = int(entries_.size());
    entries_.push_back(e);
    byPath_[path] = id;
    if (!e.readable) {
        if (error) *error = "cannot read texture \"" + path + "\"";
        return -1;
    }
    return id;
}

} // namespace platform::render
