#pragma once

#include <cstdint>

namespace difftest {

/// A small generator of its own (splitmix64), so that a seed gives the same case on every
/// compiler and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// 0 <= result < n (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    /// lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    /// True `percent` times in a hundred.
    bool percent(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

}  // namespace difftest
