#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace difftest {

/// One check of the game against its grid model: the text of a level file and the swipes to
/// play on it. A swipe is a letter N, E, W or S: upper case for a swipe made as soon as the game
/// takes one (during a slide to the East or North, that is before the tower has arrived), lower
/// case for one made once the whole tower has settled.
struct DiffCase {
    std::string level;
    std::string swipes;

    /// "E n W": the swipes separated by spaces (the game's --swipes reads it, ignoring the case).
    std::string swipesText() const;

    /// A random case: now and then one of `shippedLevels` (level file texts), else a map of its
    /// own that uses the whole format (floor to the edge, holes, obstacles, pre-laid pieces, up
    /// to 40 x 40, brick counts that run short). The swipes follow the grid model, so that they
    /// take in undos, swipes into a neighbouring obstacle, closing slides that run short and
    /// swipes after the level has ended. The same seed always gives the same case.
    static DiffCase Random(std::uint64_t seed, const std::vector<std::string>& shippedLevels);
    /// Random swipes, as above, on a given level.
    static DiffCase RandomOn(const std::string& level, std::uint64_t seed);

    /// The texts of the shipped levels, in playing order (the asset folder's level list).
    static std::vector<std::string> ShippedLevels();
};

}  // namespace difftest
