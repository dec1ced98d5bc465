#include "platform/base/Random.h"

#include <algorithm>

namespace hl {

namespace {

std::mt19937 MakeEngine() {
    std::random_device device;
    return std::mt19937(device());
}

}  // namespace

std::mt19937& Random::Engine() {
    static std::mt19937 engine = MakeEngine();
    return engine;
}

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

float Random::Value() {
    // Dividing by the largest output makes 1 reachable.
    return static_cast<float>(static_cast<double>(Engine()()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding of the sum may step just past an end.
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Own rejection sampling rather than std::uniform_int_distribution, whose output differs
    // between standard libraries; seeded runs must match everywhere.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    const uint64_t limit = 4294967296ULL - (4294967296ULL % span);
    uint64_t draw = 0;
    do {
        draw = Engine()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

}  // namespace hl
