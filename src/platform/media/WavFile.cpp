// RIFF WAVE in and out: the chunks are walked in order, unknown ones skipped; mono 16-bit PCM and
// mono IMA ADPCM (blocks of 512 bytes, the length in a "fact" chunk) are accepted, which is what the
// sound build writes. Little-endian on disk whatever the machine.
#include "platform/media/WavFile.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// Reads and writes mono sound files. readHeader is the common way in: readWavInfo takes the length
// and rate from it, while a WavStream also keeps the encoding and the data's position to decode
// from later. Seeking a stream just moves a frame number; read then goes straight to the PCM
// sample, or decodes the ADPCM block that holds it and keeps that block for the next call.
// writeWav builds the whole file in memory and encodes with the same AdpcmState the reader decodes
// with.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

[[noreturn]] void bad(const std::string& file, const std::string& what) {
    throw ContentError("sound file " + file + ": " + what);
}

constexpr int kAdpcmBlock = 512; // bytes a block, header included
// The 4-byte block header carries the first sample and each other byte holds two: 508 * 2 + 1 =
// 1017.
constexpr int kAdpcmBlockSamples = (kAdpcmBlock - 4) * 2 + 1;

constexpr int kSteps[89]{
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Added to the step index after each nibble: magnitudes 0 to 3 lower it by 1, 4 to 7 raise it by 2
// to 8. Bit 8 is the sign, so both halves are the same.
constexpr int kIndexStep[16]{-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// One IMA ADPCM channel: the predictor and step index both the coder and the decoder keep.
struct AdpcmState {
    int predictor = 0, index = 0;
    int16_t decode(int nibble) {
        // Bits 4, 2 and 1 add the step, its half and its quarter to a base of an eighth; bit 8
        // subtracts the sum. From a fresh state (step 7), nibble 7 gives 0 + 7 + 3 + 1 = 11 and
        // moves the index to 8.
        int step = kSteps[index], diff = step >> 3;
        if (nibble & 4) diff += step;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 1) diff += step >> 2;
        predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + kIndexStep[nibble], 0, 88);
        return int16_t(predictor);
    }
    int encode(int16_t sample) {
        // Takes the same fractions off the difference, largest first. For sample 10 from a fresh
        // state, 10 takes off 7 and then 3, giving nibble 6, which decodes to exactly 10.
        int diff = sample - predictor, nibble = 0, step = kSteps[index];
        if (diff < 0) nibble = 8, diff = -diff;
        if (diff >= step) nibble |= 4, diff -= step;
        if (diff >= step >> 1) nibble |= 2, diff -= step >> 1;
        if (diff >= step >> 2) nibble |= 1;
        decode(nibble); // the coder follows the decoder exactly
        return nibble;
    }
};

struct Header {
    WavInfo info;
    WavEncoding encoding = WavEncoding::Pcm16;
    int64_t dataBytes = 0;
};

// Walks the chunks; leaves the stream at the start of the data and returns the header.
Header readHeader(std::ifstream& in, const std::string& file) {
    // A file that did not open is caught here, so callers need no check of their own.
    if (!in) bad(file, "cannot be read");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) ||
        std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
        bad(file, "not a WAVE file");
    Header h;
    bool format = false;
    int64_t facts = -1;
    for (;;) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) bad(file, "no sound data");
        std::string id(reinterpret_cast<char*>(head), 4);
        uint32_t size = le32(head + 4);
        if (id == "fmt ") {
            if (size < 16) bad(file, "short format chunk");
            std::vector<unsigned char> f(size);
            if (!in.read(reinterpret_cast<char*>(f.data()), size)) bad(file, "short format chunk");
            int tag = le16(&f[0]), channels = le16(&f[2]), bits = le16(&f[14]);
            if (channels == 1 && tag == 1 && bits == 16) {
                h.encoding = WavEncoding::Pcm16;
            } else if (channels == 1 && tag == 0x11 && bits == 4 && le16(&f[12]) == kAdpcmBlock) {
                // Other block sizes are refused because WavStream::read finds blocks by
                // multiplying by kAdpcmBlock.
                h.encoding = WavEncoding::ImaAdpcm;
            } else {
                bad(file, "not mono 16-bit PCM or IMA ADPCM");
            }
            h.info.rate = int(le32(&f[4]));
            // A stored rate of 2^31 or more turns negative as an int and is refused along with 0.
            if (h.info.rate <= 0) bad(file, "no sample rate");
            format = true;
        } else if (id == "fact" && size >= 4) {
            unsigned char n[4];
            if (!in.read(reinterpret_cast<char*>(n), 4)) bad(file, "short fact chunk");
            facts = le32(n);
            in.seekg(size - 4, std::ios::cur);
        } else if (id == "smpl" && size >= 36) {
            std::vector<unsigned char> c(size);
            if (!in.read(reinterpret_cast<char*>(c.data()), size)) bad(file, "short sampler chunk");
            h.info.looped = le32(&c[28]) > 0;
        } else if (id == "data") {
            // The walk ends at the data, so the format, and for ADPCM the sample count, must come
            // before it.
            if (!format) bad(file, "sound data before its format");
            h.dataBytes = size;
            if (h.encoding == WavEncoding::Pcm16) {
                h.info.frames = size / 2;
            } else {
                if (facts < 0) bad(file, "no sample count");
                // Rounded up, as the last block may be short: 1000 bytes count as 2 blocks,
                // allowing up to 2034 samples.
                int64_t blocks = (size + kAdpcmBlock - 1) / kAdpcmBlock;
                if (facts > blocks * kAdpcmBlockSamples) bad(file, "sound data cut short");
                h.info.frames = facts;
            }
            return h;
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
    Header h = readHeader(in, file);
    // The data must be all there: a cut-off file would play short of the length the game counts.
    std::streamoff at = in.tellg();
    in.seekg(0, std::ios::end);
    if (in.tellg() - at < std::streamoff(h.dataBytes)) bad(file, "sound data cut short");
    return h.info;
}

WavSound readWav(const std::string& file) {
    WavStream stream(file);
    WavSound sound{stream.info(), std::vector<int16_t>(size_t(stream.info().frames))};
    if (stream.read(sound.samples.data(), sound.samples.size()) < sound.samples.size())
        bad(file, "sound data cut short");
    return sound;
}

WavStream::WavStream(const std::string& file) : file_(file), in_(file, std::ios::binary) {
    Header h = readHeader(in_, file);
    info_ = h.info, encoding_ = h.encoding, dataBytes_ = h.dataBytes;
    dataStart_ = int64_t(in_.tellg());
}

void WavStream::seek(int64_t frame) {
    // The end itself is allowed; a read from there returns 0.
    at_ = std::clamp<int64_t>(frame, 0, info_.frames);
}

size_t WavStream::read(int16_t* out, size_t count) {
    size_t n = size_t(std::min<int64_t>(int64_t(count), info_.frames - at_));
    if (encoding_ == WavEncoding::Pcm16) {
        // Through a small buffer: a whole file read at once is not held twice.
        unsigned char bytes[8192];
        // A failed earlier read leaves the stream refusing further ones until its flags are
        // cleared.
        in_.clear();
        in_.seekg(dataStart_ + 2 * at_);
        for (size_t done = 0; done < n;) {
            size_t part = std::min(n - done, sizeof bytes / 2);
            if (!in_.read(reinterpret_cast<char*>(bytes), std::streamsize(2 * part)))
                bad(file_, "sound data cut short");
            for (size_t i = 0; i < part; ++i)
                out[done + i] = int16_t(le16(&bytes[2 * i]));
            done += part;
        }
        at_ += int64_t(n);
        return n;
    }
    for (size_t done = 0; done < n;) {
        int64_t index = at_ / kAdpcmBlockSamples;
        // Small reads in a row decode a block once. Frame 2000 lies in block 1, at 2000 - 1017 =
        // 983 within it.
        if (index != blockIndex_) {
            // Each block starts afresh from its header, so any block decodes on its own.
            int64_t from = index * kAdpcmBlock, size = std::min<int64_t>(kAdpcmBlock, dataBytes_ - from);
            unsigned char bytes[kAdpcmBlock];
            in_.clear();
            in_.seekg(dataStart_ + from);
            if (size < 4 || !in_.read(reinterpret_cast<char*>(bytes), std::streamsize(size)))
                bad(file_, "sound data cut short");
            // The stored step index is capped at 88 to stay inside kSteps.
            AdpcmState state{int16_t(le16(bytes)), std::min<int>(bytes[2], 88)};
            block_.assign(1, int16_t(state.predictor));
            for (int64_t i = 4; i < size; ++i) {
                block_.push_back(state.decode(bytes[i] & 0xF));
                block_.push_back(state.decode(bytes[i] >> 4));
            }
            blockIndex_ = index;
        }
        size_t first = size_t(at_ - index * kAdpcmBlockSamples);
        // The header's check counts a short last block as full, so the samples can still run out
        // here: a block of 100 bytes holds just 1 + 96 * 2 = 193.
        if (first >= block_.size()) bad(file_, "sound data cut short");
        size_t part = std::min(n - done, block_.size() - first);
        std::copy_n(block_.begin() + ptrdiff_t(first), part, out + done);
        done += part;
        at_ += int64_t(part);
    }
    return n;
}

namespace {
// The step index carries over from block to block, while the predictor is set anew at each.
std::string adpcmData(const std::vector<int16_t>& samples) {
    std::string out;
    AdpcmState state;
    for (size_t at = 0; at < samples.size(); at += kAdpcmBlockSamples) {
        // Each block starts from its first sample, exactly, with the step the coder has reached.
        state.predictor = samples[at];
        put16(out, uint16_t(samples[at]));
        out.push_back(char(state.index));
        out.push_back(0);
        size_t end = std::min(samples.size(), at + kAdpcmBlockSamples);
        // Runs to the block's full length, not to end, so the last block is filled up with zero
        // nibbles: 10 samples still give 512 bytes.
        for (size_t i = at + 1; i < at + kAdpcmBlockSamples; i += 2) {
            int low = i < end ? state.encode(samples[i]) : 0;
            int high = i + 1 < end ? state.encode(samples[i + 1]) : 0;
            out.push_back(char(low | high << 4));
        }
    }
    return out;
}
} // namespace

void writeWav(const std::string& file, const std::vector<int16_t>& samples, int rate, bool looped,
              WavEncoding encoding) {
    bool adpcm = encoding == WavEncoding::ImaAdpcm;
    std::string data;
    if (adpcm) {
        data = adpcmData(samples);
    } else {
        for (int16_t v : samples)
            put16(data, uint16_t(v));
    }
    std::string out = "RIFF";
    uint32_t format = adpcm ? 20 : 16, sampler = looped ? 60 : 0;
    // Counts what follows this field, each chunk with its 8-byte head: 100 looseless PCM samples
    // without a loop make 4 + 24 + 8 + 200 = 236.
    put32(out, uint32_t(4 + (8 + format) + (adpcm ? 12 : 0) + (looped ? 8 + sampler : 0) + 8 + data.size()));
    out += "WAVEfmt ";
    put32(out, format);
    put16(out, adpcm ? 0x11 : 1);
    put16(out, 1); // mono
    put32(out, uint32_t(rate));
    if (adpcm) {
        put32(out, uint32_t(int64_t(rate) * kAdpcmBlock / kAdpcmBlockSamples));
        put16(out, kAdpcmBlock);
        put16(out, 4);
        put16(out, 2);
        put16(out, kAdpcmBlockSamples);
        out += "fact";
        put32(out, 4);
        // The true count, which the filled-up last block would otherwise hide.
        put32(out, uint32_t(samples.size()));
    } else {
        put32(out, uint32_t(rate) * 2);
        put16(out, 2);
        put16(out, 16);
    }
    if (looped) {
        // One forward loop over the whole clip.
        out += "smpl";
        put32(out, sampler);
        // The third word is the nanoseconds a sample lasts (22675 at 44100 Hz). The eighth, at
        // byte 28, is the loop count from which readHeader sets looped.
        std::array<uint32_t, 9> head{0, 0, uint32_t(1000000000.0 / rate), 60, 0, 0, 0, 1, 0};
        for (uint32_t v : head)
            put32(out, v);
        // The loop's end names the last sample played, hence the size less one; an empty clip gets
        // 0 instead of wrapping round.
        std::array<uint32_t, 6> loop{0, 0, 0, uint32_t(samples.empty() ? 0 : samples.size() - 1), 0, 0};
        for (uint32_t v : loop)
            put32(out, v);
    }
    out += "data";
    put32(out, uint32_t(data.size()));
    out += data;
    if (data.size() & 1) out.push_back(0);

    // Written beside the target and then renamed, so a failed write leaves an existing file as it
    // was.
    std::string temporary = file + ".part";
    {
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        // Flushing brings out errors that buffering would hide until the stream closes.
        if (!f.write(out.data(), std::streamsize(out.size())) || !f.flush()) {
            std::remove(temporary.c_str());
            throw ContentError("sound file " + file + ": cannot be written");
        }
    }
    // The block above has closed the stream, which Windows needs before a rename.
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::remove(temporary.c_str());
        throw ContentError("sound file " + file + ": cannot be written (" + ec.message() + ")");
    }
}

} // namespace platform
