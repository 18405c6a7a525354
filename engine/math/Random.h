#pragma once

#include <cstdint>

namespace engine {

/// The shared, seedable random generator (xoshiro128**). The same seed gives the same numbers on
/// every platform and toolchain.
struct Random {
    /// Seeds the shared sequence for a run (`--seed`); scenes built after it take their own
    /// streams' seeds from it too.
    static void InitState(uint32_t seed);
    /// The seed of the run: the last one given to InitState.
    static uint32_t seed();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
    static uint32_t NextUInt();
};

/// An independent generator of the same kind, for systems (particles) that must not disturb the
/// shared sequence.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float value();

private:
    uint32_t s_[4];
};

}  // namespace engine
