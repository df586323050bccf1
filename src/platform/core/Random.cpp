// A permuted congruential generator (64-bit state, 32-bit output): small, fast and the same
// everywhere, unlike the standard library's distributions.
#include "platform/core/Random.h"

namespace platform {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
} // namespace

void Random::reseed(uint32_t seed) {
    seed_ = seed;
    state_ = 0;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    uint32_t xorshifted = uint32_t(((old >> 18) ^ old) >> 27);
    uint32_t rot = uint32_t(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

uint32_t Random::below(uint32_t n) {
    if (n == 0) return 0;
    // Widening multiply: no modulo bias worth speaking of, and no loop.
    return uint32_t((uint64_t(next()) * n) >> 32);
}

} // namespace platform
