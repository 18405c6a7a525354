#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/content/LevelFile.h"

namespace game {

/// A level carried in a link: the fragment "#level=1.<base64url>" of the game's page (a
/// fragment never reaches a server), where 1 is the version of the encoding and the rest the
/// level in a few bytes:
///   width, height, bricks, the title's length in bytes, the title (UTF-8), the start cell
///   (row-major, two bytes, high byte first), the map at two bits a cell, row-major, four cells
///   to a byte from the low bits up (0 floor, 1 obstacle, 2 void, 3 wall piece; the start cell
///   as floor), and a CRC-16 (CCITT, two bytes) of all that, so that a link damaged on its way
///   is refused instead of played as another level.
/// A 14 x 21 map titled in a few words is about 130 characters.
struct LevelLink {
    static constexpr int kVersion = 1;
    /// The fragment's key.
    static constexpr std::string_view kKey = "level=";
    /// The title's length travels in one byte.
    static constexpr std::size_t kMaxTitleBytes = 255;
    /// What may follow the key: the largest level of version 1 (40 x 40, the longest title) takes
    /// 886 characters; anything much longer is no level and is not decoded at all.
    static constexpr std::size_t kMaxChars = 1024;

    /// "1.<base64url>", the fragment's value for `level`. Throws engine::ContentError naming the
    /// level when it cannot travel in a link (a title longer than kMaxTitleBytes).
    static std::string Encode(const LevelFile& level);
    /// "#level=" and the value.
    static std::string Fragment(const LevelFile& level);
    /// The level of a link: a whole address, its fragment ("#level=1.…") or the value alone
    /// ("1.…"), read by the level file's own parser; the level is named `name`. A link that is
    /// no level link, is damaged, too long, or of a later version than this game reads throws
    /// engine::ContentError with a message for the player.
    static LevelFile Decode(std::string_view link, const std::string& name = "shared level");
};

}  // namespace game
