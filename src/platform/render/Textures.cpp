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
#ifdef CUPCAKE_ROW_PNG
#include <csetjmp>
#include <cstdio>
#include <png.h>
#endif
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

// Above this many pixels a picture counts as big. It is read a row at a time where libpng is there:
// whole, its decoding would hold it twice at full size (the inflated rows and the pixels), and once
// more while it is shrunk. Smaller ones are decoded whole, which is quicker. Big ones decode one at
// a time.
constexpr int64_t kBigPixels = 1 << 20;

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

// Shrinks a picture row by row as its rows come, so that only the small picture exists whole: each
// new pixel the mean of the old ones it covers. Averaging premultiplied pixels keeps soft edges
// clean. Shrinking only (at most the old size a side), an old row counts in at most two new ones.
class RowShrinker {
  public:
    RowShrinker(int w, int h, int tw, int th, uint8_t* to)
        : to_(to), tw_(tw), th_(th), across_(spans(w, tw)), down_(spans(h, th)),
          row_(size_t(tw) * 4), sums_{std::vector<float>(size_t(tw) * 4),
                                      std::vector<float>(size_t(tw) * 4)} {}

    // The next old row, premultiplied RGBA.
    void add(const uint8_t* line) {
        int r = next_++;
        for (int x = 0; x < tw_; ++x) {
            const Span& dx = across_[size_t(x)];
            float c[4] = {0, 0, 0, 0};
            const uint8_t* p = line + size_t(dx.first) * 4;
            for (float wx : dx.weights) {
                for (int i = 0; i < 4; ++i)
                    c[i] += wx * p[i];
                p += 4;
            }
            for (int i = 0; i < 4; ++i)
                row_[size_t(x) * 4 + size_t(i)] = c[i];
        }
        for (int y = done_; y < th_ && y <= done_ + 1; ++y) {
            const Span& dy = down_[size_t(y)];
            int k = r - dy.first;
            if (k < 0 || k >= int(dy.weights.size())) continue;
            float wy = dy.weights[size_t(k)];
            std::vector<float>& sum = sums_[y & 1];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += wy * row_[i];
        }
        while (done_ < th_ &&
               r == down_[size_t(done_)].first + int(down_[size_t(done_)].weights.size()) - 1) {
            std::vector<float>& sum = sums_[done_ & 1];
            uint8_t* out = to_ + size_t(done_) * size_t(tw_) * 4;
            for (size_t i = 0; i < sum.size(); ++i)
                out[i] = uint8_t(std::min(255.0f, sum[i] + 0.5f));
            std::fill(sum.begin(), sum.end(), 0.0f);
            ++done_;
        }
    }

  private:
    uint8_t* to_;
    int tw_, th_, next_ = 0, done_ = 0; // old rows added; new rows written
    std::vector<Span> across_, down_;
    std::vector<float> row_;
    std::vector<float> sums_[2]; // of new rows done_ and done_ + 1, by their parity
};

void premultiply(uint8_t* pixels, size_t n) {
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
    }
}

// The size a picture of w x h decodes to at `scale`: shrunk, never grown.
void scaledSize(int w, int h, float scale, int& tw, int& th) {
    tw = w, th = h;
    if (scale <= 0) return;
    tw = std::min(w, std::max(1, int(std::ceil(w * double(scale)))));
    th = std::min(h, std::max(1, int(std::ceil(h * double(scale)))));
}

// The whole picture from stb_image, then shrunk: twice its size at the peak.
bool decodeWhole(const std::string& path, float scale, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = "cannot read texture \"" + path + "\": " + stbi_failure_reason();
        return false;
    }
    size_t n = size_t(w) * size_t(h) * 4;
    premultiply(pixels, n);
    // Unshrunk, the decoder's buffer is the picture; shrunk, it goes as soon as it is read.
    Pixels rgba(pixels, n);
    int tw = w, th = h;
    scaledSize(w, h, scale, tw, th);
    if (tw < w || th < h) {
        Pixels small = Pixels::allocate(size_t(tw) * size_t(th) * 4);
        RowShrinker shrink(w, h, tw, th, small.data());
        for (int y = 0; y < h; ++y)
            shrink.add(rgba.data() + size_t(y) * size_t(w) * 4);
        rgba = std::move(small);
        w = tw, h = th;
    }
    out.width = w;
    out.height = h;
    out.rgba = std::move(rgba);
    return true;
}

#ifdef CUPCAKE_ROW_PNG
// A PNG read a row at a time, so a big picture never exists whole at its full size while it is
// shrunk, nor twice (inflated and unfiltered) when it is not. libpng reports errors by a long jump:
// every call that may jump is made from a function with nothing to destroy on its way out.
struct RowPng {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump;
    char message[160] = "";
    png_uint_32 width = 0, height = 0;
    bool interlaced = false;

    ~RowPng() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

void onPngError(png_structp png, png_const_charp message) {
    auto* r = static_cast<RowPng*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    std::longjmp(r->jump, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit RGBA rows whatever the file holds, as stb_image gives them.
bool readPngHeader(RowPng& r) {
    if (setjmp(r.jump)) return false;
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &r.width, &r.height, &depth, &type, &interlace, nullptr, nullptr);
    r.interlaced = interlace != PNG_INTERLACE_NONE;
    png_set_expand(r.png);
    if (depth == 16) png_set_strip_16(r.png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
    png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != size_t(r.width) * 4)
        std::snprintf(r.message, sizeof r.message, "unexpected pixel layout");
    return r.message[0] == 0;
}

bool readPngRow(RowPng& r, uint8_t* row) {
    if (setjmp(r.jump)) return false;
    png_read_row(r.png, row, nullptr);
    return true;
}

// 1 when decoded, 0 on an error (in error), -1 for a file this reader leaves to decodeWhole: a
// small picture, or an interlaced one (whose rows come in several passes).
int decodeRows(const std::string& path, float scale, Image& out, std::string& error) {
    auto fail = [&](const char* reason) {
        error = "cannot read texture \"" + path + "\": " + reason;
        return 0;
    };
    RowPng r;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) return fail("cannot open the file");
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, 8, r.file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return fail("not a PNG file");
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onPngError, onPngWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info) return fail("out of memory");
    png_set_sig_bytes(r.png, 8);
    // Like stb_image, no checksums: our own files, and they cost a sixth of the time.
    png_set_crc_action(r.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    if (!readPngHeader(r)) return fail(r.message);
    int w = int(r.width), h = int(r.height), tw = w, th = h;
    if (r.interlaced || int64_t(w) * h <= kBigPixels) return -1;
    if (int64_t(w) * h > (int64_t(1) << 26)) return fail("picture too large");
    scaledSize(w, h, scale, tw, th);
    Pixels rgba = Pixels::allocate(size_t(tw) * size_t(th) * 4);
    if (!rgba.data()) return fail("out of memory");
    size_t stride = size_t(w) * 4;
    if (tw == w && th == h) {
        for (int y = 0; y < h; ++y) {
            uint8_t* row = rgba.data() + size_t(y) * stride;
            if (!readPngRow(r, row)) return fail(r.message);
            premultiply(row, stride);
        }
    } else {
        std::vector<uint8_t> row(stride);
        RowShrinker shrink(w, h, tw, th, rgba.data());
        for (int y = 0; y < h; ++y) {
            if (!readPngRow(r, row.data())) return fail(r.message);
            premultiply(row.data(), stride);
            shrink.add(row.data());
        }
    }
    out.width = tw;
    out.height = th;
    out.rgba = std::move(rgba);
    return 1;
}
#endif

} // namespace

bool decodeImageScaled(const std::string& path, float scale, Image& out, std::string& error) {
#ifdef CUPCAKE_ROW_PNG
    if (int done = decodeRows(path, scale, out, error); done >= 0) return done == 1;
#endif
    return decodeWhole(path, scale, out, error);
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
// A scene's pictures decode side by side, but hold at most this much at once (decoding, or decoded
// and waiting for upload): a scene change's peak is not its pictures' sum.
constexpr size_t kInFlightBytes = 6 << 20;

// Pictures decoded on up to three worker threads (most of the gain, little of the memory); each is
// handed out once, by id or as they finish.
struct TextureStore::Batch {
    struct Job {
        int id = 0;
        std::string path;
        float scale = 1;
        bool big = false, done = false, ok = false, taken = false;
        size_t bytes = 0; // held while it decodes and until it is uploaded
        Image image;
        std::string error;
    };
    std::mutex& bigOne;
    std::mutex lock;
    std::condition_variable ready, room;
    std::vector<Job> jobs;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // Bytes of the pictures decoding or waiting for upload, and the most allowed (0: no limit; a
    // picture bigger than that decodes alone).
    size_t inFlight = 0, budget = 0;
    bool stopping = false;

    explicit Batch(std::mutex& big, size_t budgetBytes = 0) : bigOne(big), budget(budgetBytes) {}
    void add(int id, const Entry& e) {
        Job job;
        job.id = id, job.path = e.path, job.scale = scaleFor(e);
        job.big = isBig(e);
        int tw = e.width, th = e.height;
        scaledSize(e.width, e.height, job.scale, tw, th);
        size_t whole = size_t(e.width) * size_t(e.height) * 4, out = size_t(tw) * size_t(th) * 4;
#ifdef CUPCAKE_ROW_PNG
        job.bytes = job.big ? out : 2 * whole + out;
#else
        job.bytes = 2 * whole + out;
#endif
        jobs.push_back(std::move(job));
    }
    // Gives back a picture's bytes once it is uploaded.
    void uploaded(size_t bytes) {
        if (!budget) return;
        std::lock_guard<std::mutex> hold(lock);
        inFlight -= bytes;
        room.notify_all();
    }
    void start() {
        for (size_t w = 0, n = std::min<size_t>(jobs.size(), 3); w < n; ++w)
            workers.emplace_back([this] { work(); });
    }
    void work() {
        for (size_t k; (k = next++) < jobs.size();) {
            Job& j = jobs[k];
            if (budget) {
                std::unique_lock<std::mutex> hold(lock);
                room.wait(hold, [&] { return stopping || inFlight == 0 || inFlight + j.bytes <= budget; });
                if (stopping) return;
                inFlight += j.bytes;
            }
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
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        room.notify_all();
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
    Batch batch(bigOne_, kInFlightBytes);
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
        size_t bytes = 0;
        {
            Image image;
            std::string error;
            int id = 0;
            bool ok = false;
            {
                std::unique_lock<std::mutex> hold(batch.lock);
                Batch::Job& j = batch.take(hold, nullptr);
                image = std::move(j.image), error = std::move(j.error), id = j.id, ok = j.ok, bytes = j.bytes;
            }
            ready(id, ok, image, error);
        }
        batch.uploaded(bytes);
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
