#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

/// The four swipes, numbered like the game's directions (North = +z, East = +x).
enum class Swipe : std::uint8_t { North = 0, East = 1, West = 2, South = 3 };

inline constexpr Swipe kAllSwipes[] = {Swipe::North, Swipe::East, Swipe::West, Swipe::South};

/// 'N', 'E', 'W' or 'S'.
char SwipeLetter(Swipe swipe);
/// The swipe for 'N', 'E', 'W' or 'S' (either case); nothing for any other character.
std::optional<Swipe> SwipeFromLetter(char letter);

/// "E S W": the letters separated by single spaces.
std::string SwipesToText(const std::vector<Swipe>& swipes);
/// Reads "E S W" (spaces optional, so "ESW" too); nothing when a character is not a swipe.
std::optional<std::vector<Swipe>> SwipesFromText(std::string_view text);

}  // namespace solver
