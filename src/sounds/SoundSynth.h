// The game's sounds, made in code and rendered at build time into sound files (tools/RenderSounds):
// every effect, the jingles and the music loop, by name, with exact lengths. The game loads the
// files at run time; this is never linked into it. Pure arithmetic with fixed seeds, so the same
// build always makes the same samples.
#pragma once

#include "sounds/Synth.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sounds {

// A clip the synthesiser knows.
struct ClipPlan {
    std::string_view name;
    double seconds = 0;    // length; a whole number of samples at kSoundRate
    bool loopable = false; // its end joins its start without a click
    bool jingle = false;   // played on the jingle channel
    int64_t samples() const { return samplesOf(seconds); }
};

struct RenderedClip {
    std::string name;
    bool loopable = false;
    std::vector<int16_t> samples; // mono, kSoundRate a second
};

// Every clip, in a fixed order: effects, jingles, music.
std::span<const ClipPlan> clipPlans();

// Makes one clip. Throws std::invalid_argument naming the clip when there is no such sound.
RenderedClip render(std::string_view name);

// The clip at 1/factor of the rate (a low-pass below the new rate's limit, then every factor-th
// sample; a loop is filtered round its seam). A length that does not divide rounds up.
std::vector<int16_t> reduceRate(const std::vector<int16_t>& samples, int factor, bool loop);

// What the web build divides a clip's rate by: a long loop (the music, most of the download) by four
// when its length divides by four, every other clip by three. Lengths stay exact either way.
int webRateFactor(const ClipPlan& plan);

} // namespace sounds
