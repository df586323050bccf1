// The run's one source of random choices (particle bursts, the player's small variations, ...):
// a small deterministic generator seeded from the command line, so that the same seed and the same
// input give the same run on every machine and build.
#pragma once

#include <cstdint>

namespace platform {

class Random {
  public:
    explicit Random(uint32_t seed = 1) { reseed(seed); }

    // Starts the sequence of that seed again.
    void reseed(uint32_t seed);
    uint32_t seed() const { return seed_; }

    // The next 32 random bits.
    uint32_t next();
    // Uniform in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform whole number in [0, n); 0 when n is 0.
    uint32_t below(uint32_t n);

  private:
    uint32_t seed_ = 1;
    uint64_t state_ = 0;
};

} // namespace platform
