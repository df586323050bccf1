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
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifndef __EMSCRIPTEN__
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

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
    // Averaging premultiplied pixels keeps soft edges clean. Each halving reads the picture before
    // it, which then goes at once; with none, the decoder's buffer is the picture.
    Pixels rgba(pixels, n);
    for (int k = 0; k < halvings && w >= 2 && h >= 2; ++k) {
        int hw = w / 2, hh = h / 2;
        Pixels half = Pixels::allocate(size_t(hw) * size_t(hh) * 4);
        const uint8_t* from = rgba.data();
        for (int y = 0; y < hh; ++y) {
            const uint8_t* top = from + size_t(2 * y) * size_t(w) * 4;
            const uint8_t* bottom = top + size_t(w) * 4;
            uint8_t* to = &half[size_t(y) * size_t(hw) * 4];
            for (int x = 0; x < hw; ++x)
                for (size_t c = 0; c < 4; ++c) {
                    size_t l = size_t(2 * x) * 4 + c, r = l + 4;
                    to[size_t(x) * 4 + c] =
                        uint8_t((unsigned(top[l]) + top[r] + bottom[l] + bottom[r] + 2) / 4);
                }
        }
        rgba = std::move(half);
        w = hw;
        h = hh;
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

namespace {
int halvingsFor(const TextureStore::Entry& e) {
    int halvings = 0;
    for (float scale = e.screenPixelsPerTexel; scale > 0 && scale * 2 <= 0.8f && halvings < 4; scale *= 2)
        ++halvings;
    return halvings;
}
} // namespace

#ifndef __EMSCRIPTEN__
// Pictures being decoded ahead, by id; each is handed out once.
struct TextureStore::Prefetch {
    struct Job {
        int id = 0;
        std::string path;
        int halvings = 0;
        bool done = false, ok = false, taken = false;
        Image image;
        std::string error;
    };
    std::mutex lock;
    std::condition_variable ready;
    std::vector<Job> jobs;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;

    void work() {
        for (size_t k; (k = next++) < jobs.size();) {
            Job& j = jobs[k];
            Image image;
            std::string error;
            bool ok = decodeImageReduced(j.path, j.halvings, image, error);
            std::lock_guard<std::mutex> hold(lock);
            j.image = std::move(image), j.error = std::move(error), j.ok = ok, j.done = true;
            ready.notify_all();
        }
    }
    // The job of an id not yet handed out, or nullptr.
    Job* find(int id) {
        for (Job& j : jobs)
            if (j.id == id && !j.taken) return &j;
        return nullptr;
    }
    ~Prefetch() {
        next = jobs.size();
        for (std::thread& t : workers)
            t.join();
    }
};
#else
struct TextureStore::Prefetch {};
#endif

TextureStore::TextureStore() {
    entries_.push_back({"(white)", 1, 1, true});
#ifdef __GLIBC__
    // Pictures (ours, and the GL driver's copies) are big blocks that come and go with scenes. By
    // default the C library raises its threshold for giving such blocks their own pages after the
    // first is freed, and then keeps every freed one in its pools, one pool per decoding thread: a
    // long run's memory grows scene by scene. A fixed threshold sends each back when it is freed.
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)fixed;
#endif
}

TextureStore::~TextureStore() = default;

void TextureStore::prefetch(const std::vector<int>& ids) {
#ifndef __EMSCRIPTEN__
    if (prefetch_) return; // once, for the first frame
    prefetch_ = std::make_unique<Prefetch>();
    for (int id : ids)
        if (id > 0 && id < count() && entry(id).readable && !prefetch_->find(id)) {
            Prefetch::Job job;
            job.id = id, job.path = entry(id).path, job.halvings = halvingsFor(entry(id));
            prefetch_->jobs.push_back(std::move(job));
        }
    size_t workers = std::min<size_t>(prefetch_->jobs.size(), 3);
    for (size_t w = 0; w < workers; ++w)
        prefetch_->workers.emplace_back([p = prefetch_.get()] { p->work(); });
#else
    (void)ids;
#endif
}

bool TextureStore::takeImage(int id, Image& out, std::string& error) {
#ifndef __EMSCRIPTEN__
    if (prefetch_) {
        std::unique_lock<std::mutex> hold(prefetch_->lock);
        if (Prefetch::Job* j = prefetch_->find(id)) {
            j->taken = true;
            prefetch_->ready.wait(hold, [&] { return j->done; });
            out = std::move(j->image);
            error = std::move(j->error);
            return j->ok;
        }
    }
#endif
    const Entry& e = entry(id);
    return decodeImageReduced(e.path, halvingsFor(e), out, error);
}

void TextureStore::noteDrawScale(int id, float screenPixelsPerTexel) {
    if (id > 0 && id < count())
        entries_[size_t(id)].screenPixelsPerTexel =
            std::max(entries_[size_t(id)].screenPixelsPerTexel, screenPixelsPerTexel);
}

void TextureStore::useOnly(const std::vector<int>& ids) {
    inUse_.assign(entries_.size(), false);
    inUse_[0] = true;
    for (int id : ids)
        if (id > 0 && size_t(id) < inUse_.size()) inUse_[size_t(id)] = true;
    ++releases_;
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
