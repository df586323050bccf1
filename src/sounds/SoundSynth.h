// The game's sounds, made in code: 16-bit mono PCM for every clip of the clip table (tick-tock,
// bell, pop, click, crack, munch, pour, the stirring loop, whoosh, sparkle and the music loop).
// Pure arithmetic with fixed seeds, so the same build always makes the same samples; it knows no
// audio device. Clip lengths are fixed in a table here, so a run without a device uses the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SoundClips;

// Samples a second of every synthesised clip.
constexpr int kSoundRate = 44100;

// A clip the synthesiser knows, with its exact length.
struct SoundPlan {
    std::string_view name;
    int64_t samples = 0;   // length at kSoundRate
    bool loopable = false; // its end joins its start without a click
    double seconds() const { return double(samples) / kSoundRate; }
};

struct SynthesisedSound {
    std::string name;
    bool loopable = false;
    std::vector<int16_t> samples; // mono, kSoundRate a second
    double seconds() const { return double(samples.size()) / kSoundRate; }
};

// Every clip the synthesiser makes, in a fixed order.
std::span<const SoundPlan> soundPlans();

// Writes every synthesised clip's length and loop flag into the table (no synthesis needed).
void useSynthesisedLengths(SoundClips& clips);

// Makes one clip. Throws ContentError naming the clip when the synthesiser has no such sound.
SynthesisedSound synthesise(std::string_view name);

// Makes every clip of soundPlans(), in that order.
std::vector<SynthesisedSound> synthesiseAll();

} // namespace platform
