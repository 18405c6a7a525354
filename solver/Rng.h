#pragma once

#include <cstdint>

namespace solver {

/// SplitMix64: a small generator whose numbers are the same on every machine, compiler and
/// standard library (the standard library's distributions are not), so that a seed names the
/// same levels and the same test cases everywhere.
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

}  // namespace solver
