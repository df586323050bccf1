// Big pictures are read a row at a time (and shrunk as their rows come): whatever the file's pixel
// layout, the result is the same premultiplied RGBA a whole decode gives, and a broken file fails
// with a one-line reason naming it.
#include "platform/render/Textures.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace platform::render;

namespace {

// Bigger than a million pixels: the row-by-row reader's size.
constexpr int kW = 1100, kH = 1002;

// A pattern that differs from pixel to pixel, with every alpha from clear to opaque.
uint8_t channel(int x, int y, int c) {
    return uint8_t((x * (3 + c) + y * (7 + 2 * c) + c * 40) & 0xFF);
}

// The RGBA a file of `channels` channels of the pattern decodes to, premultiplied.
std::vector<uint8_t> expected(int channels) {
    std::vector<uint8_t> out(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &out[(size_t(y) * kW + size_t(x)) * 4];
            bool colour = channels >= 3, alpha = channels == 2 || channels == 4;
            for (int c = 0; c < 3; ++c)
                p[c] = channel(x, y, colour ? c : 0);
            p[3] = alpha ? channel(x, y, 3) : 255;
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t((p[c] * p[3] + 127) / 255);
        }
    return out;
}

std::string writePattern(const std::filesystem::path& dir, int channels) {
    std::vector<uint8_t> pixels(size_t(kW) * kH * size_t(channels));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < channels; ++c) {
                // Grey files: the grey is channel 0 and the alpha channel 3, as in expected().
                int source = channels <= 2 && c == 1 ? 3 : c;
                pixels[(size_t(y) * kW + size_t(x)) * size_t(channels) + size_t(c)] = channel(x, y, source);
            }
    std::string path = (dir / ("pattern-" + std::to_string(channels) + ".png")).string();
    EXPECT_NE(stbi_write_png(path.c_str(), kW, kH, channels, pixels.data(), kW * channels), 0);
    return path;
}

class PictureDecode : public ::testing::Test {
  protected:
    // One folder a test: ctest runs them side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("cupcake-picture-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PictureDecode, EveryPixelLayoutGivesTheSamePremultipliedPixels) {
    for (int channels : {1, 2, 3, 4}) {
        std::string path = writePattern(dir, channels), error;
        Image image;
        ASSERT_TRUE(decodeImage(path, image, error)) << error;
        ASSERT_EQ(image.width, kW);
        ASSERT_EQ(image.height, kH);
        std::vector<uint8_t> want = expected(channels);
        ASSERT_EQ(image.rgba.size(), want.size());
        size_t wrong = 0;
        for (size_t i = 0; i < want.size(); ++i)
            wrong += image.rgba[i] != want[i];
        EXPECT_EQ(wrong, 0u) << channels << " channels";
    }
}

// At half size each new pixel is the mean of a 2 x 2 block; at a third, old rows and columns are
// shared between new pixels.
TEST_F(PictureDecode, ShrunkAsTheRowsComeEachPixelIsTheMeanOfItsBlock) {
    std::string path = writePattern(dir, 4), error;
    Image half;
    ASSERT_TRUE(decodeImageScaled(path, 0.5f, half, error)) << error;
    ASSERT_EQ(half.width, kW / 2);
    ASSERT_EQ(half.height, kH / 2);
    std::vector<uint8_t> full = expected(4);
    size_t wrong = 0;
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += full[((size_t(2 * y + dy)) * kW + size_t(2 * x + dx)) * 4 + size_t(c)];
                uint8_t want = uint8_t(sum / 4.0f + 0.5f);
                wrong += half.rgba[(size_t(y) * size_t(half.width) + size_t(x)) * 4 + size_t(c)] != want;
            }
    EXPECT_EQ(wrong, 0u);
    Image third;
    ASSERT_TRUE(decodeImageScaled(path, 0.34f, third, error)) << error;
    EXPECT_EQ(third.width, int(std::ceil(kW * double(0.34f))));
    EXPECT_EQ(third.height, int(std::ceil(kH * double(0.34f))));
}

// A scene's pictures decode side by side within a limit of memory: each is handed over once, big
// ones (more than the limit together) and small ones alike, a broken one with its error.
TEST_F(PictureDecode, AScenesPicturesAreEachHandedOverOnce) {
    TextureStore store;
    std::vector<int> ids;
    for (int channels : {4, 3})
        ids.push_back(store.lookup(writePattern(dir, channels)));
    std::string error;
    for (int i = 0; i < 6; ++i) {
        std::string path = (dir / ("small-" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(writePng(path, 20 + i, 10, std::vector<uint8_t>(size_t(20 + i) * 10 * 4, 200), error));
        ids.push_back(store.lookup(path));
    }
    std::string broken = (dir / "broken.png").string();
    std::filesystem::copy_file(dir / "small-0.png", broken);
    ids.push_back(store.lookup(broken));
    std::filesystem::resize_file(broken, 40);
    std::map<int, int> seen;
    std::vector<std::string> errors;
    store.decodeEach(ids, [&](int id, bool ok, Image& image, const std::string& why) {
        ++seen[id];
        if (!ok) {
            errors.push_back(why);
            return;
        }
        EXPECT_EQ(image.width, store.entry(id).width);
        EXPECT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
    });
    ASSERT_EQ(seen.size(), ids.size());
    for (auto [id, times] : seen)
        EXPECT_EQ(times, 1) << store.entry(id).path;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.png"), std::string::npos) << errors[0];
}

TEST_F(PictureDecode, ABrokenBigFileFailsWithItsName) {
    std::string path = writePattern(dir, 4), error;
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string corrupt = bytes;
    for (size_t i = 200; i < 400; ++i)
        corrupt[i] = char(~corrupt[i]);
    for (const Case& c : {Case{"cut.png", bytes.substr(0, bytes.size() / 2)}, Case{"corrupt.png", corrupt},
                          Case{"header-only.png", bytes.substr(0, 40)}}) {
        std::string broken = (dir / c.name).string();
        std::ofstream(broken, std::ios::binary) << c.bytes;
        Image image;
        error.clear();
        EXPECT_FALSE(decodeImage(broken, image, error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
}

} // namespace
