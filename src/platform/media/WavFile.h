// Reading and writing the one sound file format the game uses: RIFF WAVE, mono, 16-bit PCM or
// 4-bit IMA ADPCM (the web build's smaller files), with an optional sampler chunk marking a clip
// made to loop. Reads the header alone (for lengths at start-up) or the samples too, decoded to
// 16 bits (for an audio device). Knows no audio library.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

struct WavInfo {
    int rate = 0;        // samples a second
    int64_t frames = 0;  // samples in the clip
    bool looped = false; // a sampler chunk marks the whole clip as a loop
    double seconds() const { return rate > 0 ? double(frames) / rate : 0; }
};

enum class WavEncoding { Pcm16, ImaAdpcm };

struct WavSound {
    WavInfo info;
    std::vector<int16_t> samples; // mono
};

// Reads the header and finds the data's length without reading it. Throws ContentError naming the
// file and what is wrong (missing, not a WAVE file, not mono 16-bit PCM or IMA ADPCM, no or
// truncated data).
WavInfo readWavInfo(const std::string& file);

// Reads the whole file; errors as readWavInfo.
WavSound readWav(const std::string& file);

// A sound file read a piece at a time, for a clip too long to hold whole (the music).
class WavStream {
  public:
    // Opens the file at its first sample; errors as readWavInfo.
    explicit WavStream(const std::string& file);
    const WavInfo& info() const { return info_; }
    // Moves to a sample (clamped to 0 .. frames).
    void seek(int64_t frame);
    int64_t position() const { return at_; }
    // Decodes up to count samples from the position on into out and moves past them; returns how
    // many (fewer only at the end). Throws ContentError naming the file when the data is cut short.
    size_t read(int16_t* out, size_t count);

  private:
    std::string file_;
    std::ifstream in_;
    WavInfo info_;
    WavEncoding encoding_ = WavEncoding::Pcm16;
    int64_t dataStart_ = 0, dataBytes_ = 0, at_ = 0;
    std::vector<int16_t> block_; // an ADPCM block's samples, decoded
    int64_t blockIndex_ = -1;
};

// Writes the samples at `rate` in the encoding, with a loop chunk when `looped`, through a temporary
// file and a rename so no half-written file is left. Throws ContentError naming the file when it
// cannot.
void writeWav(const std::string& file, const std::vector<int16_t>& samples, int rate, bool looped,
              WavEncoding encoding = WavEncoding::Pcm16);

} // namespace platform
