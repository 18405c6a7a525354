/*
 * Converts swipes to letters and back, one at a time or as whole texts; the text functions go
 * letter by letter through the single-letter ones, so both share one alphabet.
 */
#include "solver/Swipe.h"

namespace solver {

char SwipeLetter(Swipe swipe) {
    switch (swipe) {
        case Swipe::North:
            return 'N';
        case Swipe::East:
            return 'E';
        case Swipe::West:
            return 'W';
        case Swipe::South:
            return 'S';
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return '?';
}

std::optional<Swipe> SwipeFromLetter(char letter) {
    switch (letter) {
        case 'N':
        case 'n':
            return Swipe::North;
        case 'E':
        case 'e':
            return Swipe::East;
        case 'W':
        case 'w':
            return Swipe::West;
        case 'S':
        case 's':
            return Swipe::South;
        default:
            return std::nullopt;
    }
}

std::string SwipesToText(const std::vector<Swipe>& swipes) {
    std::string text;
    for (Swipe s : swipes) {
        if (!text.empty()) text += ' ';
        text += SwipeLetter(s);
    }
    return text;
}

std::optional<std::vector<Swipe>> SwipesFromText(std::string_view text) {
    std::vector<Swipe> swipes;
    for (char c : text) {
        if (c == ' ' || c == ',') continue;
        const auto s = SwipeFromLetter(c);
        // One bad character drops the whole text: "E X" gives nothing, not a list with E. An empty
        // text gives an empty list.
        if (!s) return std::nullopt;
        swipes.push_back(*s);
    }
    return swipes;
}

}  // namespace solver
