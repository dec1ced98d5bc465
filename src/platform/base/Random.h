#pragma once

#include <cstdint>
#include <random>

namespace hl {

// The process's uniform random numbers. Seeded from the system at start; `Seed` makes a run
// reproducible (the same seed gives the same sequence on every platform). Main thread only.
class Random {
  public:
    static void Seed(uint32_t seed);
    // In [0, 1], both ends included.
    static float Value();
    // In [min, max], both ends included.
    static float Range(float min, float max);
    // In [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // For std::shuffle and the like.
    static std::mt19937& Engine();
};

}  // namespace hl
