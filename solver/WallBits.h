/*
 * Packs one flag per cell into 64-bit words; cell numbers must stay from 0 to below the count
 * given to the constructor.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

/// Which cells of a map hold a wall piece: one bit per cell, row-major.
class WallBits {
public:
    WallBits() = default;
    // Rounds up to whole words: 64 cells take (64 + 63) / 64 = 1 word, 65 take 2.
    explicit WallBits(int cells) : words_((cells + 63) / 64, 0) {}

    // Cell 70 is bit 6 of word 1: 70 >> 6 = 1 and 70 & 63 = 6.
    bool test(int cell) const { return (words_[cell >> 6] >> (cell & 63)) & 1u; }
    void set(int cell) { words_[cell >> 6] |= std::uint64_t{1} << (cell & 63); }
    void reset(int cell) { words_[cell >> 6] &= ~(std::uint64_t{1} << (cell & 63)); }

    int count() const {
        int n = 0;
        for (std::uint64_t w : words_) n += std::popcount(w);
        return n;
    }

    const std::vector<std::uint64_t>& words() const { return words_; }
    std::vector<std::uint64_t>& words() { return words_; }

    bool operator==(const WallBits&) const = default;

private:
    std::vector<std::uint64_t> words_;
};

}  // namespace solver
