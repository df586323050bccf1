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
#include <cmath>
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
    return decodeImageScaled(path, 1, out, error);
}

namespace {

// The old pixels (and how much of each) a new pixel covers along one side, for shrinking n to m.
struct Span {
    int first = 0;
    std::vector<float> weights; // of old pixels first, first + 1, ...; they sum to 1
};
std::vector<Span> spans(int n, int m) {
    std::vector<Span> out{size_t(m)};
    double step = double(n) / m;
    for (int i = 0; i < m; ++i) {
        double from = i * step, to = std::min<double>(n, (i + 1) * step);
        Span& s = out[size_t(i)];
        s.first = int(from);
        for (int k = s.first; k < n && k < to; ++k)
            s.weights.push_back(float((std::min<double>(to, k + 1) - std::max<double>(from, k)) / step));
    }
    return out;
}

// Averaging premultiplied pixels keeps soft edges clean.
Pixels shrink(const uint8_t* from, int w, int h, int tw, int th) {
    Pixels to = Pixels::allocate(size_t(tw) * size_t(th) * 4);
    std::vector<Span> across = spans(w, tw), down = spans(h, th);
    std::vector<float> row(size_t(tw) * 4), sum(size_t(tw) * 4);
    for (int y = 0; y < th; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& dy = down[size_t(y)];
        for (size_t k = 0; k < dy.weights.size(); ++k) {
            const uint8_t* line = from + size_t(dy.first + int(k)) * size_t(w) * 4;
            for (int x = 0; x < tw; ++x) {
                const Span& dx = across[size_t(x)];
                float c[4] = {0, 0, 0, 0};
                const uint8_t* p = line + size_t(dx.first) * 4;
                for (float wx : dx.weights) {
                    for (int i = 0; i < 4; ++i)
                        c[i] += wx * p[i];
                    p += 4;
                }
                for (int i = 0; i < 4; ++i)
                    row[size_t(x) * 4 + size_t(i)] = c[i];
            }
            float wy = dy.weights[k];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += wy * row[i];
        }
        uint8_t* out = &to[size_t(y) * size_t(tw) * 4];
        for (size_t i = 0; i < sum.size(); ++i)
            out[i] = uint8_t(std::min(255.0f, sum[i] + 0.5f));
    }
    return to;
}

} // namespace

bool decodeImageScaled(const std::string& path, float scale, Image& out, std::string& error) {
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
    // Unshrunk, the decoder's buffer is the picture; shrunk, it goes as soon as it is read.
    Pixels rgba(pixels, n);
    int tw = std::max(1, int(std::ceil(w * double(scale)))),
        th = std::max(1, int(std::ceil(h * double(scale))));
    if (scale > 0 && (tw < w || th < h)) {
        tw = std::min(tw, w), th = std::min(th, h);
        rgba = shrink(rgba.data(), w, h, tw, th);
        w = tw, h = th;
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
// A picture shown at most a little smaller than its size keeps it: shrinking would save little and
// soften it. Nor is one shrunk below a sixteenth a side, should a sprite start very small. In the
// browser every picture stays whole: there the decoding runs on the page's one thread before the
// first frame, and shrinking made that frame some 35 ms later.
float scaleFor(const TextureStore::Entry& e) {
#ifdef __EMSCRIPTEN__
    (void)e;
    return 1.0f;
#else
    float scale = e.screenPixelsPerTexel;
    return scale <= 0 || scale >= 0.8f ? 1.0f : std::max(scale, 1.0f / 16);
#endif
}
} // namespace

namespace {
// Above this many pixels a picture counts as big: its decoding holds it twice at full size (the
// decoder's inflated rows and its pixels), so big ones decode one at a time.
constexpr int64_t kBigPixels = 1 << 20;

bool isBig(const TextureStore::Entry& e) {
    return int64_t(e.width) * e.height > kBigPixels;
}

// Decodes at its detail, holding bigOne while a big picture decodes.
bool decodeEntry(const std::string& path, float scale, bool big, std::mutex& bigOne, Image& out,
                 std::string& error) {
    std::unique_lock<std::mutex> one(bigOne, std::defer_lock);
    if (big) one.lock();
    return decodeImageScaled(path, scale, out, error);
}
} // namespace

#ifndef __EMSCRIPTEN__
// Pictures decoded on up to three worker threads (most of the gain, little of the memory); each is
// handed out once, by id or as they finish.
struct TextureStore::Batch {
    struct Job {
        int id = 0;
        std::string path;
        float scale = 1;
        bool big = false, done = false, ok = false, taken = false;
        Image image;
        std::string error;
    };
    std::mutex& bigOne;
    std::mutex lock;
    std::condition_variable ready;
    std::vector<Job> jobs;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;

    explicit Batch(std::mutex& big) : bigOne(big) {}
    void add(int id, const Entry& e) {
        Job job;
        job.id = id, job.path = e.path, job.scale = scaleFor(e);
        job.big = isBig(e);
        jobs.push_back(std::move(job));
    }
    void start() {
        for (size_t w = 0, n = std::min<size_t>(jobs.size(), 3); w < n; ++w)
            workers.emplace_back([this] { work(); });
    }
    void work() {
        for (size_t k; (k = next++) < jobs.size();) {
            Job& j = jobs[k];
            Image image;
            std::string error;
            bool ok = decodeEntry(j.path, j.scale, j.big, bigOne, image, error);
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
    // Waits for a job (the given one, or else any finished one not handed out) and hands it out.
    Job& take(std::unique_lock<std::mutex>& hold, Job* wanted) {
        Job* found = wanted;
        ready.wait(hold, [&] {
            if (wanted) return wanted->done;
            for (Job& j : jobs)
                if (j.done && !j.taken) {
                    found = &j;
                    return true;
                }
            return false;
        });
        found->taken = true;
        return *found;
    }
    ~Batch() {
        next = jobs.size();
        for (std::thread& t : workers)
            t.join();
    }
};
#else
struct TextureStore::Batch {};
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
    prefetch_ = std::make_unique<Batch>(bigOne_);
    for (int id : ids)
        if (id > 0 && id < count() && entry(id).readable && !prefetch_->find(id))
            prefetch_->add(id, entry(id));
    prefetch_->start();
#else
    (void)ids;
#endif
}

bool TextureStore::takeImage(int id, Image& out, std::string& error) {
#ifndef __EMSCRIPTEN__
    if (prefetch_) {
        std::unique_lock<std::mutex> hold(prefetch_->lock);
        if (Batch::Job* j = prefetch_->find(id)) {
            Batch::Job& done = prefetch_->take(hold, j);
            out = std::move(done.image);
            error = std::move(done.error);
            return done.ok;
        }
    }
#endif
    const Entry& e = entry(id);
    return decodeEntry(e.path, scaleFor(e), isBig(e), bigOne_, out, error);
}

void TextureStore::decodeEach(const std::vector<int>& ids, const Ready& ready) {
#ifndef __EMSCRIPTEN__
    // The ones prefetched are waited for here while the workers decode the rest.
    std::vector<int> prefetched;
    Batch batch(bigOne_);
    for (int id : ids) {
        if (id <= 0 || id >= count()) continue;
        bool ahead = false;
        if (prefetch_) {
            std::lock_guard<std::mutex> hold(prefetch_->lock);
            ahead = prefetch_->find(id) != nullptr;
        }
        if (ahead)
            prefetched.push_back(id);
        else
            batch.add(id, entry(id));
    }
    batch.start();
    for (int id : prefetched) {
        Image image;
        std::string error;
        bool ok = takeImage(id, image, error);
        ready(id, ok, image, error);
    }
    for (size_t k = 0; k < batch.jobs.size(); ++k) {
        Image image;
        std::string error;
        int id = 0;
        bool ok = false;
        {
            std::unique_lock<std::mutex> hold(batch.lock);
            Batch::Job& j = batch.take(hold, nullptr);
            image = std::move(j.image), error = std::move(j.error), id = j.id, ok = j.ok;
        }
        ready(id, ok, image, error);
    }
#else
    for (int id : ids) {
        if (id <= 0 || id >= count()) continue;
        Image image;
        std::string error;
        bool ok = takeImage(id, image, error);
        ready(id, ok, image, error);
    }
#endif
}

void TextureStore::noteDrawScale(int id, float screenPixelsPerTexel) {
    if (id > 0 && id < count())
        entries_[size_t(id)].screenPixelsPerTexel =
            std::max(entries_[size_t(id)].screenPixelsPerTexel, screenPixelsPerTexel);
}

int TextureStore::decodedWidth(int id) const {
    const Entry& e = entry(id);
    return std::max(1, int(std::ceil(e.width * double(scaleFor(e)))));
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
