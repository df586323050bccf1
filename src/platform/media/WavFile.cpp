// RIFF WAVE in and out: the chunks are walked in order, unknown ones skipped; only 16-bit mono PCM
// is accepted, which is all the sound build writes. Little-endian on disk whatever the machine.
#include "platform/media/WavFile.h"

#include "platform/core/Errors.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

[[noreturn]] void bad(const std::string& file, const std::string& what) {
    throw ContentError("sound file " + file + ": " + what);
}

// Walks the chunks; leaves the stream at the start of the data and returns the header.
WavInfo readHeader(std::ifstream& in, const std::string& file) {
    if (!in) bad(file, "cannot be read");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) ||
        std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
        bad(file, "not a WAVE file");
    WavInfo info;
    bool format = false;
    for (;;) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) bad(file, "no sound data");
        std::string id(reinterpret_cast<char*>(head), 4);
        uint32_t size = le32(head + 4);
        if (id == "fmt ") {
            if (size < 16) bad(file, "short format chunk");
            std::vector<unsigned char> f(size);
            if (!in.read(reinterpret_cast<char*>(f.data()), size)) bad(file, "short format chunk");
            if (le16(&f[0]) != 1 || le16(&f[2]) != 1 || le16(&f[14]) != 16) bad(file, "not 16-bit mono PCM");
            info.rate = int(le32(&f[4]));
            if (info.rate <= 0) bad(file, "no sample rate");
            format = true;
        } else if (id == "smpl" && size >= 36) {
            std::vector<unsigned char> s(size);
            if (!in.read(reinterpret_cast<char*>(s.data()), size)) bad(file, "short sampler chunk");
            info.looped = le32(&s[28]) > 0;
        } else if (id == "data") {
            if (!format) bad(file, "sound data before its format");
            info.frames = size / 2;
            return info;
        } else {
            in.seekg(size, std::ios::cur);
        }
        if (size & 1) in.seekg(1, std::ios::cur);
    }
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

} // namespace

WavInfo readWavInfo(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    WavInfo info = readHeader(in, file);
    // The data must be all there: a cut-off file would play short of the length the game counts.
    std::streamoff at = in.tellg();
    in.seekg(0, std::ios::end);
    if (in.tellg() - at < std::streamoff(info.frames * 2)) bad(file, "sound data cut short");
    return info;
}

WavSound readWav(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    WavSound sound{readHeader(in, file), {}};
    std::vector<unsigned char> bytes(size_t(sound.info.frames) * 2);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        bad(file, "sound data cut short");
    sound.samples.resize(size_t(sound.info.frames));
    for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = int16_t(le16(&bytes[2 * i]));
    return sound;
}

void writeWav(const std::string& file, const std::vector<int16_t>& samples, int rate, bool looped) {
    std::string out = "RIFF";
    uint32_t data = uint32_t(samples.size() * 2), sampler = looped ? 60 : 0;
    put32(out, 4 + (8 + 16) + (looped ? 8 + sampler : 0) + 8 + data);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    if (looped) {
        // One forward loop over the whole clip.
        out += "smpl";
        put32(out, sampler);
        std::array<uint32_t, 9> head{0, 0, uint32_t(1000000000.0 / rate), 60, 0, 0, 0, 1, 0};
        for (uint32_t v : head)
            put32(out, v);
        std::array<uint32_t, 6> loop{0, 0, 0, uint32_t(samples.empty() ? 0 : samples.size() - 1), 0, 0};
        for (uint32_t v : loop)
            put32(out, v);
    }
    out += "data";
    put32(out, data);
    for (int16_t s : samples)
        put16(out, uint16_t(s));

    std::string temporary = file + ".part";
    {
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        if (!f.write(out.data(), std::streamsize(out.size())) || !f.flush()) {
            std::remove(temporary.c_str());
            throw ContentError("sound file " + file + ": cannot be written");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::remove(temporary.c_str());
        throw ContentError("sound file " + file + ": cannot be written (" + ec.message() + ")");
    }
}

} // namespace platform
