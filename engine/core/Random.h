#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine's random numbers. Seeded per engine run; tests set the seed.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void setSeed(std::uint32_t seed) { gen_.seed(seed); }

    /// An integer in [min, max); min when max <= min.
    int range(int min, int max);
    /// A float in [min, max].
    float range(float min, float max);

private:
    std::mt19937 gen_;
};

}  // namespace engine
