// The effects: one recipe per clip, from the voices of Synth.h. Variants of one sound (bites, egg
// cracks, topping pops) share a recipe with other seeds and pitches, and a length, so whichever is
// chosen the game's timing is the same.
#include "sounds/Recipes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * std::numbers::pi;

// ---------------------------------------------------------------- small pieces

// A small wooden knock with a little snap on top.
void knock(Track& track, double start, double hz, double amp, uint64_t seed, double seconds = 0.09) {
    Noise noise(seed);
    Filter snap(Kind::BandPass, hz * 1.8, 1.5);
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        phase += kTau * hz * (1 + 0.06 * std::exp(-t / 0.004)) / kRate;
        double v = std::sin(phase) * std::exp(-t / 0.012) +
                   0.3 * std::sin(2.7 * phase) * std::exp(-t / 0.006) +
                   0.6 * snap.run(noise.next()) * std::exp(-t / 0.002);
        track.add(from + i, amp * v * rise(t, 0.003) * tail(i, length));
    }
}

// Grains: `count` tiny bursts of band-passed noise spread over a span (salt, sugar, crumbs).
void grains(Track& track, double start, double span, int count, double hz, double amp, uint64_t seed) {
    Noise when(seed), noise(seed + 1);
    for (int k = 0; k < count; ++k) {
        double at = start + span * (when.next() + 1) / 2;
        burst(track, at, Filter(Kind::LowPass, hz * when.between(0.7, 1.3), 2.5), noise,
              amp * when.between(0.4, 1), 0.001, 0.004, 0.02);
    }
}

// A hiss of filtered noise shaped by a rise and a fall: puffs, streams, rustles.
void hiss(Track& track, double start, double seconds, Filter filter, double amp, double attack,
          uint64_t seed) {
    Noise noise(seed);
    int64_t from = samplesOf(start), length = samplesOf(seconds);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate, u = double(i) / double(length);
        double env = rise(t, attack) * std::pow(1 - u, 1.5);
        track.add(from + i, amp * filter.run(noise.next()) * env * tail(i, length));
    }
}

constexpr Partial kTwinkle[]{{1, 1, 0.15}, {2.756, 0.2, 0.05}, {5.404, 0.05, 0.02}};

// A pentatonic run of little bells.
void twinkles(Track& track, double start, std::span<const int> notes, double step, double amp,
              uint64_t seed) {
    Noise jitter(seed);
    for (size_t k = 0; k < notes.size(); ++k)
        strike(track, start + step * double(k) + jitter.between(0, 0.01), noteHz(notes[k]),
               amp * (1 - 0.04 * double(k)), kTwinkle, 0.002, 0.45);
}

// ---------------------------------------------------------------- kitchen

// The oven timer: tick on the second, tock on the half.
void makeTick(Track& track) {
    knock(track, 0, 1900, 1, 11);
    knock(track, 0.5, 1300, 0.85, 12);
}

// A glockenspiel ding: a free bar's partials and a slightly detuned twin that shimmers.
void makeBell(Track& track) {
    constexpr Partial kParts[]{{1, 1, 0.5},         {1.0035, 0.35, 0.45}, {2.0, 0.1, 0.3},
                               {2.756, 0.22, 0.18}, {5.404, 0.07, 0.07},  {8.933, 0.02, 0.03}};
    strike(track, 0, noteHz(88), 1, kParts, 0.002, 1.48);
    strike(track, 0.12, noteHz(83), 0.5, kParts, 0.002, 1.3); // ding-dong
}

// A bubbly pop that jumps up in pitch.
void pop(Track& track, double low) {
    droplet(track, 0, low, low * 4.1, 0.018, 0.045, 1, 0.28);
}
void makePop(Track& track) {
    pop(track, 320);
}
void makeToppingPop1(Track& track) {
    pop(track, 260);
}
void makeToppingPop2(Track& track) {
    pop(track, 330);
}
void makeToppingPop3(Track& track) {
    pop(track, 415);
}
void makeToppingPop4(Track& track) {
    pop(track, 520);
}

// A soft, short tap for buttons and choices.
void makeClick(Track& track) {
    int64_t length = samplesOf(0.12);
    for (int64_t i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double v = std::sin(kTau * 1650 * t) * std::exp(-t / 0.006) +
                   0.6 * std::sin(kTau * 880 * t) * std::exp(-t / 0.014);
        track.add(i, v * rise(t, 0.0015) * tail(i, length));
    }
}

// A round "boop" for buttons.
void makeButtonBoop(Track& track) {
    sweep(track, 0, 620, 930, 0.1, 1, 0.6);
}

// A toy spring: a rising boing that wobbles.
void makeTitleBoing(Track& track) {
    sweep(track, 0, 260, 640, 0.24, 1, 0.5, 0.04);
}

// The bowl answers: a low boing.
void makeBowlBoing(Track& track) {
    sweep(track, 0, 180, 360, 0.24, 1, 0.4, 0.05);
    droplet(track, 0, 90, 60, 0.03, 0.05, 0.4, 0.2);
}

// An egg: a few snaps of the shell over a dull knock, then the egg plops into the bowl.
void crack(Track& track, double pitch, uint64_t seed) {
    struct Snap {
        double at, hz, amp;
    };
    constexpr Snap kSnaps[]{{0, 2600, 1}, {0.021, 3400, 0.6}, {0.05, 2200, 0.8}, {0.083, 3000, 0.45}};
    Noise noise(seed), jitter(seed + 1);
    for (const Snap& s : kSnaps)
        burst(track, s.at + jitter.between(0, 0.008), Filter(Kind::BandPass, s.hz * pitch, 1.2), noise,
              1.6 * s.amp, 0.001, 0.005, 0.04);
    strike(track, 0, 420 * pitch, 0.5, std::array{Partial{1, 1, 0.018}}, 0.0015, 0.1);
    droplet(track, 0.2 + jitter.between(0, 0.03), 170, 420, 0.02, 0.04, 0.5, 0.12);
}
void makeEggCrack1(Track& track) {
    crack(track, 1, 31);
}
void makeEggCrack2(Track& track) {
    crack(track, 0.85, 37);
}

// A wobbling stream with glugs in it: milk running out of the carton.
void makePourMilk(Track& track) {
    constexpr double kEnd = 1.45;
    Noise noise(51);
    Filter stream(Kind::BandPass, 700, 0.9), soft(Kind::LowPass, 2500, 0.7);
    for (int64_t i = 0; i < track.size(); ++i) {
        double t = double(i) / kRate;
        double level =
            t >= kEnd ? 0 : rise(t, 0.08) * (t < 1.1 ? 1 : 0.5 + 0.5 * std::cos(kPi * (t - 1.1) / 0.35));
        double wobble = 0.7 + 0.3 * std::sin(kTau * 6.1 * t + 0.8 * std::sin(kTau * 1.7 * t));
        track.add(i, 0.5 * soft.run(stream.run(noise.next())) * wobble * level);
    }
    Noise when(52);
    for (double t = 0.05; t < kEnd - 0.15; t += when.between(0.09, 0.16)) {
        double hz = when.between(180, 280);
        droplet(track, t, hz, 2.2 * hz, 0.025, 0.03, when.between(0.5, 0.8), 0.09);
    }
}

// Baking powder shaken from its tin: soft puffs of fine dust.
void makePourPowder(Track& track) {
    Noise when(53);
    for (int k = 0; k < 5; ++k) {
        double at = 0.02 + 0.26 * k;
        hiss(track, at, 0.22, Filter(Kind::LowPass, 1600, 0.9), 0.9 - 0.1 * k, 0.02, 54 + k);
        grains(track, at, 0.08, 6, 2200, 0.25, 60 + k);
    }
}

// Flour tipped out: a soft thump and a puff.
void makePourFlour(Track& track) {
    droplet(track, 0, 140, 60, 0.03, 0.07, 0.8, 0.25);
    hiss(track, 0.01, 0.55, Filter(Kind::LowPass, 1300, 0.7), 1.4, 0.05, 71);
}

// Salt from its shaker: three quick shakes of fine grains.
void makePourSalt(Track& track) {
    for (int k = 0; k < 3; ++k) {
        grains(track, 0.05 + 0.42 * k, 0.18, 28, 2600, 0.5, 80 + uint64_t(k) * 2);
        hiss(track, 0.05 + 0.42 * k, 0.2, Filter(Kind::BandPass, 2000, 1.2), 0.15, 0.01, 90 + k);
    }
}

// Sugar crystals: a sandy stream with glints of tiny bells in it.
void makePourSugar(Track& track) {
    hiss(track, 0, 1.0, Filter(Kind::BandPass, 2600, 1.0), 0.4, 0.06, 101);
    grains(track, 0.02, 0.85, 40, 3000, 0.35, 102);
    constexpr int kGlints[]{91, 96, 98, 103, 100, 96};
    twinkles(track, 0.05, kGlints, 0.12, 0.35, 103);
}

// Three pieces of butter landing softly.
void makeButterPlops(Track& track) {
    for (int k = 0; k < 3; ++k)
        droplet(track, 0.075 * k, 150 + 25 * k, 420 + 60 * k, 0.015, 0.025, 1 - 0.15 * k, 0.09);
}

// A spoon going round in thick batter, one turn a second: a swish that swells and opens up as the
// spoon sweeps past, with a soft touch on the bowl. Noise and filters run round the ring twice so
// the filters' state at the seam is the state they would have on the next turn.
void makeStir(Track& track) {
    int64_t n = track.size();
    Noise noise(61);
    std::vector<double> white(static_cast<size_t>(n));
    for (double& w : white)
        w = noise.next();
    Filter swish(Kind::BandPass, 700, 1.1), mush(Kind::LowPass, 300, 0.7), soft(Kind::LowPass, 2500, 0.7);
    for (int64_t i = 0; i < 2 * n; ++i) {
        int64_t k = i % n;
        double t = double(k) / kRate;
        double sweepNow = 0.5 - 0.5 * std::cos(kTau * t);
        swish.tune(550 + 400 * sweepNow, 1.1);
        double w = white[size_t(k)];
        double v = soft.run(0.8 * swish.run(w) + 0.5 * mush.run(w)) * (0.3 + 0.7 * sweepNow * sweepNow);
        if (i >= n) track.add(k, v);
    }
    for (double t = 0.5; t < double(n) / kRate; t += 1)
        strike(track, t, 2900, 0.05, std::array{Partial{1, 1, 0.025}, Partial{2.4, 0.3, 0.01}}, 0.002, 0.15);
}

// Picking things up: each container has its own touch.
void makePickMilk(Track& track) { // a hollow carton with a little slosh
    knock(track, 0, 480, 0.8, 111, 0.09);
    hiss(track, 0.02, 0.08, Filter(Kind::BandPass, 600, 2), 0.6, 0.01, 112);
}
void makePickTin(Track& track) { // a small tin: bright, short, metallic
    constexpr Partial kTin[]{{1, 1, 0.05}, {2.41, 0.5, 0.03}, {3.86, 0.3, 0.02}};
    strike(track, 0, 1250, 1, kTin, 0.002, 0.09);
}
void makePickFlour(Track& track) { // a paper bag crinkles
    hiss(track, 0, 0.09, Filter(Kind::BandPass, 1600, 1.4), 0.8, 0.004, 121);
    grains(track, 0, 0.06, 6, 2000, 0.6, 122);
}
void makePickSugar(Track& track) { // a glass jar clinks
    constexpr Partial kGlass[]{{1, 1, 0.06}, {2.7, 0.35, 0.03}};
    strike(track, 0, 2350, 0.9, kGlass, 0.002, 0.09);
    strike(track, 0.03, 2780, 0.4, kGlass, 0.002, 0.07);
}
void makePickSalt(Track& track) { // a shaker's rattle
    grains(track, 0, 0.07, 14, 2400, 0.9, 131);
}
void makePickButter(Track& track) { // a soft squish
    droplet(track, 0, 210, 120, 0.03, 0.04, 0.8, 0.09);
    hiss(track, 0, 0.09, Filter(Kind::LowPass, 700, 0.8), 0.7, 0.01, 141);
}
void makePickEgg(Track& track) { // a light tap on the shell
    knock(track, 0, 1700, 0.8, 151, 0.06);
    knock(track, 0.035, 1900, 0.4, 152, 0.06);
}

// ---------------------------------------------------------------- oven

void makeOvenDoor(Track& track) { // a padded clunk and the latch
    droplet(track, 0, 160, 70, 0.03, 0.06, 1, 0.25);
    knock(track, 0.0, 300, 0.6, 161, 0.15);
    knock(track, 0.11, 2200, 0.3, 162, 0.07);
}
void makeKnobClick(Track& track) { // the timer knob's ratchet
    for (int k = 0; k < 3; ++k)
        knock(track, 0.03 * k, 2400 - 200 * k, 0.7, 171 + uint64_t(k), 0.04);
}

// ---------------------------------------------------------------- toppings, cream, eating

// Air swept past: noise through a band that rises and falls back.
void makeWhoosh(Track& track) {
    Noise noise(71);
    Filter band(Kind::BandPass, 350, 1.3), soft(Kind::LowPass, 5000, 0.7);
    int64_t length = samplesOf(0.56);
    for (int64_t i = 0; i < length; ++i) {
        double u = double(i) / double(length);
        double shape = u < 0.45 ? u / 0.45 : 1 - 0.6 * (u - 0.45) / 0.55;
        band.tune(350 * std::pow(2600.0 / 350, shape), 1.3);
        double env = std::pow(std::sin(kPi * std::pow(u, 0.8)), 2);
        track.add(i, 2.5 * soft.run(band.run(noise.next())) * env);
    }
}

// A rising run of little bells over a breath of air: magic, a task done.
void makeSparkle(Track& track) {
    constexpr int kNotes[]{84, 88, 91, 96, 93, 100, 98, 103, 100};
    twinkles(track, 0, kNotes, 0.065, 1, 81);
    hiss(track, 0, 0.9, Filter(Kind::HighPass, 6500, 0.7), 0.12, 0.05, 82);
}

// A topping settles: a soft plop and a few glints.
void makeToppingLand(Track& track) {
    droplet(track, 0, 200, 520, 0.02, 0.05, 1, 0.25);
    constexpr int kNotes[]{91, 96, 100, 103};
    twinkles(track, 0.08, kNotes, 0.09, 0.6, 183);
}

// A shimmering glide up for the magic characters.
void makeMagicLand(Track& track) {
    sweep(track, 0, 500, 1500, 0.6, 0.6, 0.7, 0.01);
    constexpr int kNotes[]{96, 100, 103, 108, 103, 108};
    twinkles(track, 0.3, kNotes, 0.08, 0.6, 191);
}

// A dollop of cream: a soft, wet plop.
void creamPlop(Track& track, double hz, uint64_t seed) {
    droplet(track, 0, hz, hz * 2.6, 0.02, 0.03, 1, 0.09);
    hiss(track, 0, 0.08, Filter(Kind::LowPass, 900, 0.8), 0.5, 0.006, seed);
}
void makeCreamPlop1(Track& track) {
    creamPlop(track, 150, 201);
}
void makeCreamPlop2(Track& track) {
    creamPlop(track, 185, 202);
}

// The piping bag squeezed: a thick, soft push of cream with a low "frrp".
void squeeze(Track& track, double hz, uint64_t seed) {
    Noise noise(seed);
    Filter body(Kind::BandPass, 500, 1.5);
    int64_t length = samplesOf(0.56);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        double u = double(i) / double(length), t = double(i) / kRate;
        body.tune(400 + 500 * u, 1.5);
        phase += kTau * hz * (1 + 0.3 * u) / kRate;
        double buzz = std::tanh(2.5 * std::sin(phase)) * 0.25;
        double env = std::pow(std::sin(kPi * u), 1.5) * (0.75 + 0.25 * std::sin(kTau * 11 * t));
        track.add(i, (body.run(noise.next()) * 1.5 + buzz * 0.5) * env);
    }
}
void makeSqueeze1(Track& track) {
    squeeze(track, 70, 211);
}
void makeSqueeze2(Track& track) {
    squeeze(track, 85, 212);
}

// A party: a toy-horn chord and a sparkle run.
void makeCelebrate(Track& track) {
    constexpr double kHorn[]{1, 0.5, 0.35, 0.2, 0.1};
    for (int midi : {72, 76, 79, 84})
        hold(track, 0.05, noteHz(midi), 0.25, 0.6,
             {.harmonics = kHorn, .attack = 0.03, .release = 0.3, .vibrato = 0.006});
    constexpr int kNotes[]{84, 88, 91, 96, 100, 103, 108};
    twinkles(track, 0.4, kNotes, 0.07, 0.7, 221);
}

// Bites: crackling crumbs over a low, rounded "nom". Crunches have more, brighter crumbs.
void bite(Track& track, uint64_t seed, double crisp, double nomHz, int bites) {
    Noise noise(seed);
    const double grainFall = std::exp(-1 / (0.0025 * kRate));
    for (int b = 0; b < bites; ++b) {
        Filter body(Kind::LowPass, 2000 + 1200 * crisp, 0.7), bright(Kind::HighPass, 700 + 500 * crisp, 0.7);
        double grain = 0;
        int64_t from = samplesOf(0.22 * b + noise.between(0, 0.02)), length = samplesOf(0.2);
        for (int64_t i = 0; i < length; ++i) {
            double t = double(i) / kRate;
            if (noise.next() > 1 - 2 / ((0.007 - 0.003 * crisp) * kRate)) grain = noise.between(0.5, 1);
            grain *= grainFall;
            double crumbs =
                bright.run(body.run(noise.next())) * (0.3 + grain * (0.8 + crisp)) * std::exp(-t / 0.06);
            double nom = 0.4 * std::sin(kTau * nomHz * t + 0.4 * std::sin(kTau * 2 * nomHz * t)) *
                         std::exp(-t / 0.045);
            track.add(from + i, (crumbs + nom) * rise(t, 0.004) * tail(i, length));
        }
    }
}
// The bites and crunches: seed, crispness, the "nom"'s pitch and how many bites a clip holds.
struct Bite {
    uint64_t seed;
    double crisp, nomHz;
    int bites;
};
constexpr Bite kBites[]{{41, 0, 170, 1}, {42, 0.2, 150, 2}, {43, 0.1, 190, 1},
                        {44, 1, 160, 2}, {45, 0.8, 180, 1}, {46, 0.9, 140, 2}};
template <int N> void makeBite(Track& track) {
    const Bite& b = kBites[N];
    bite(track, b.seed, b.crisp, b.nomHz, b.bites);
}

// ---------------------------------------------------------------- reactions

// A giggle: "hee-hee-hee", each a little lower.
void giggle(Track& track, double hz, int count, uint64_t seed) {
    Noise noise(seed);
    for (int k = 0; k < count; ++k)
        syllable(track, 0.14 * k, hz * (1 - 0.05 * k) * 1.1, hz * (1 - 0.05 * k), 0.12, 1, 700, 2600, noise);
}
void makeGiggle1(Track& track) {
    giggle(track, 520, 4, 231);
}
void makeGiggle2(Track& track) {
    giggle(track, 600, 3, 232);
}
void makeGiggle3(Track& track) {
    giggle(track, 460, 5, 233);
}

// Happy chirps: little bird-like rises.
void makeChirp1(Track& track) {
    sweep(track, 0, 1400, 2600, 0.11, 1, 0.7);
    sweep(track, 0.12, 1600, 3000, 0.12, 0.8, 0.7);
}
void makeChirp2(Track& track) {
    sweep(track, 0, 1800, 2400, 0.09, 1, 1);
    sweep(track, 0.1, 1800, 2400, 0.09, 0.9, 1);
    sweep(track, 0.18, 2000, 2900, 0.1, 0.8, 1);
}
void makeChirp3(Track& track) {
    sweep(track, 0, 2600, 1500, 0.1, 1, 1.5);
    sweep(track, 0.12, 1500, 2800, 0.16, 0.9, 0.6, 0.02);
}

constexpr Recipe kEffects[]{
    // kitchen
    {{"tick", 1.0, true}, makeTick, 0.6},
    {{"stir", 2.0, true}, makeStir, 0.5},
    {{"pour-milk", 1.5}, makePourMilk, 0.7},
    {{"pour-powder", 1.5}, makePourPowder, 0.6},
    {{"pour-flour", 0.6}, makePourFlour, 0.7},
    {{"pour-salt", 1.5}, makePourSalt, 0.6},
    {{"pour-sugar", 1.2}, makePourSugar, 0.6},
    {{"butter-plops", 0.3}, makeButterPlops, 0.8},
    {{"bowl-boing", 0.3}, makeBowlBoing, 0.8},
    {{"egg-crack-1", 0.4}, makeEggCrack1, 0.8},
    {{"egg-crack-2", 0.4}, makeEggCrack2, 0.8},
    {{"pick-milk", 0.15}, makePickMilk, 0.7},
    {{"pick-tin", 0.15}, makePickTin, 0.6},
    {{"pick-flour", 0.15}, makePickFlour, 0.6},
    {{"pick-sugar", 0.15}, makePickSugar, 0.6},
    {{"pick-salt", 0.15}, makePickSalt, 0.6},
    {{"pick-butter", 0.15}, makePickButter, 0.7},
    {{"pick-egg", 0.15}, makePickEgg, 0.7},
    // oven
    {{"bell", 1.5}, makeBell, 0.8},
    {{"oven-door", 0.3}, makeOvenDoor, 0.8},
    {{"knob-click", 0.15}, makeKnobClick, 0.7},
    // buttons, choices, toppings
    {{"click", 0.15}, makeClick, 0.6},
    {{"pop", 0.3}, makePop, 0.8},
    {{"button-boop", 0.15}, makeButtonBoop, 0.7},
    {{"title-boing", 0.3}, makeTitleBoing, 0.8},
    {{"whoosh", 0.6}, makeWhoosh, 0.7},
    {{"sparkle", 1.2}, makeSparkle, 0.7},
    {{"topping-land", 1.2}, makeToppingLand, 0.8},
    {{"magic-land", 1.2}, makeMagicLand, 0.7},
    {{"topping-pop-1", 0.3}, makeToppingPop1, 0.8},
    {{"topping-pop-2", 0.3}, makeToppingPop2, 0.8},
    {{"topping-pop-3", 0.3}, makeToppingPop3, 0.8},
    {{"topping-pop-4", 0.3}, makeToppingPop4, 0.8},
    {{"cream-plop-1", 0.15}, makeCreamPlop1, 0.8},
    {{"cream-plop-2", 0.15}, makeCreamPlop2, 0.8},
    {{"squeeze-1", 0.6}, makeSqueeze1, 0.7},
    {{"squeeze-2", 0.6}, makeSqueeze2, 0.7},
    {{"celebrate", 1.5}, makeCelebrate, 0.8},
    // eating
    {{"bite-1", 0.5}, makeBite<0>, 0.8},
    {{"bite-2", 0.5}, makeBite<1>, 0.8},
    {{"bite-3", 0.5}, makeBite<2>, 0.8},
    {{"crunch-1", 0.5}, makeBite<3>, 0.8},
    {{"crunch-2", 0.5}, makeBite<4>, 0.8},
    {{"crunch-3", 0.5}, makeBite<5>, 0.8},
    // reactions
    {{"giggle-1", 0.6}, makeGiggle1, 0.75},
    {{"giggle-2", 0.5}, makeGiggle2, 0.75},
    {{"giggle-3", 0.8}, makeGiggle3, 0.75},
    {{"chirp-1", 0.3}, makeChirp1, 0.7},
    {{"chirp-2", 0.35}, makeChirp2, 0.7},
    {{"chirp-3", 0.35}, makeChirp3, 0.7},
};

} // namespace

std::span<const Recipe> effectRecipes() {
    return kEffects;
}

} // namespace sounds
