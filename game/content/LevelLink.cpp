/*
 * Packs a level into a short text and unpacks it again. Encode builds one byte string of sizes,
 * title, start, map and checksum, then writes it as letters after the version number. Decode goes
 * the other way in three steps: linkLetters finds the value and checks its version, linkBytes
 * turns the letters into bytes, and linkLevel checks the bytes and rebuilds the level through
 * LevelFile::Parse. Each step relies on what the one before has checked, so their order matters.
 */
#include "game/content/LevelLink.h"

#include <cstdint>

#include "engine/core/Errors.h"
#include "game/core/Encryptor.h"

namespace game {

namespace {

using Cell = LevelFile::Cell;

// The cells' two-bit codes; the start cell travels apart.
constexpr char kCodes[] = {'.', '#', '~', 'W'};

// Each code is the cell's index in kCodes, which linkLevel uses to read it back, so the two must
// change together. The start cell shares the floor's code; only its separate position tells it
// apart.
std::uint8_t codeOf(Cell c) {
    switch (c) {
        case Cell::Obstacle:
            return 1;
        case Cell::Void:
            return 2;
        case Cell::Wall:
            return 3;
        case Cell::Floor:
        case Cell::Start:
            break;
    }
    return 0;
}

// CRC-16/CCITT-FALSE: polynomial 0x1021, from 0xFFFF.
std::uint16_t crc16(const std::string& bytes, std::size_t length) {
    std::uint16_t crc = 0xFFFF;
    // The length is passed apart from the bytes so that linkLevel can leave out the stored
    // checksum at their end.
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Base64url without padding, through the save file's Base64.
std::string toBase64Url(const std::string& bytes) {
    std::string text = Encryptor::EncryptBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    // '+' and '/' have meanings of their own in web addresses, so '-' and '_' stand in for them;
    // linkBytes swaps them back.
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

bool base64UrlLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

[[noreturn]] void damaged(const std::string& why) {
    throw engine::ContentError("the level link is damaged (" + why +
                               "): copy the whole link again");
}

}  // namespace

std::string LevelLink::Encode(const LevelFile& level) {
    if (level.title.size() > kMaxTitleBytes)
        throw engine::ContentError(
            level.name + ": the title is " + std::to_string(level.title.size()) +
            " bytes long; a level link carries at most " + std::to_string(kMaxTitleBytes));
    const int cells = level.width * level.height;
    // Without a start cell both lookups give -1 and start is negative (-8 on a map 7 wide), which
    // the test below refuses.
    const int start = level.startRow() * level.width + level.startColumn();
    if (level.width < 1 || level.height < 1 || level.width > LevelFile::kMaxSide ||
        level.height > LevelFile::kMaxSide || start < 0)
        engine::Fail("LevelLink::Encode(): level \"" + level.name + "\" is not a parsed level");
    std::string bytes;
    bytes += static_cast<char>(level.width);
    bytes += static_cast<char>(level.height);
    bytes += static_cast<char>(level.bricks);
    bytes += static_cast<char>(level.title.size());
    bytes += level.title;
    // The start needs two bytes: the last cell of a 40 x 40 map is 1599, stored as 6 and 63.
    bytes += static_cast<char>(start >> 8);
    bytes += static_cast<char>(start & 0xFF);
    const std::size_t map = bytes.size();
    // Rounded up to whole bytes: 15 cells take 4, with one pair of bits unused. That pair must
    // stay 0, since linkLevel refuses anything else there.
    bytes.append(static_cast<std::size_t>((cells + 3) / 4), '\0');
    for (int i = 0; i < cells; ++i) {
        const std::uint8_t code = codeOf(level.at(i % level.width, i / level.width));
        // Cell 6 goes into byte 1, shifted by 4 bits, so a wall piece there adds 0x30.
        bytes[map + static_cast<std::size_t>(i / 4)] |= static_cast<char>(code << (i % 4 * 2));
    }
    const std::uint16_t crc = crc16(bytes, bytes.size());
    bytes += static_cast<char>(crc >> 8);
    bytes += static_cast<char>(crc & 0xFF);
    return std::to_string(kVersion) + "." + toBase64Url(bytes);
}

std::string LevelLink::Fragment(const LevelFile& level) {
    return "#" + std::string(kKey) + Encode(level);
}

namespace {

// The letters after the version, once the link is known to be one of this game's version.
std::string_view linkLetters(std::string_view link) {
    // The value after the key: in a whole address or a fragment, or the value alone.
    std::string_view value = link;
    const std::string fragmentKey = "#" + std::string(LevelLink::kKey);
    // A "#level=" anywhere in the text comes before a bare "level=" at its start. With neither,
    // the whole text is taken as the value.
    if (const std::size_t at = link.find(fragmentKey); at != std::string_view::npos)
        value = link.substr(at + fragmentKey.size());
    else if (link.substr(0, LevelLink::kKey.size()) == LevelLink::kKey)
        value = link.substr(LevelLink::kKey.size());
    if (value.size() > LevelLink::kMaxChars)
        throw engine::ContentError("the level link is too long: " + std::to_string(value.size()) +
                                   " characters, and a level link has at most " +
                                   std::to_string(LevelLink::kMaxChars));

    const std::size_t dot = value.find('.');
    const std::string_view version = value.substr(0, dot);
    // Digits only and at most six of them, so the stoi below can neither fail nor overflow.
    if (dot == std::string_view::npos || version.empty() || version.size() > 6 ||
        version.find_first_not_of("0123456789") != std::string_view::npos)
        throw engine::ContentError(
            "this is not a level link: one ends in #" + std::string(LevelLink::kKey) +
            std::to_string(LevelLink::kVersion) + ". and letters and digits");
    // A later version asks the player to reload, while a lower one such as 0 is called damaged.
    if (const int v = std::stoi(std::string(version)); v != LevelLink::kVersion) {
        if (v > LevelLink::kVersion)
            throw engine::ContentError("the level link is of version " + std::to_string(v) +
                                       ", newer than this game reads (" +
                                       std::to_string(LevelLink::kVersion) +
                                       "): reload the page to update the game");
        damaged("version " + std::to_string(v) + " is unknown");
    }
    return value.substr(dot + 1);
}

// The bytes the letters stand for, refused unless Encode could have written those letters.
std::string linkBytes(std::string_view letters) {
    // Checked before the letters are swapped, so '+', '/' and '=' are refused although plain
    // Base64 uses them.
    for (char c : letters)
        if (!base64UrlLetter(c))
            damaged("'" + engine::Printable(std::string(1, c)) + "' is no letter of a link");
    std::string padded(letters);
    for (char& c : padded) c = c == '-' ? '+' : c == '_' ? '/' : c;
    // Restores the padding that toBase64Url took off: 6 letters get two '=', and the outer
    // remainder keeps 8 letters from getting four.
    padded.append((4 - padded.size() % 4) % 4, '=');
    const std::string bytes = Encryptor::DecryptBase64(padded);
    // Only the letters Encode writes: a last letter whose spare bits were changed would read as
    // the same bytes, and a letter too many as none.
    if (toBase64Url(bytes) != letters) damaged("its letters do not make whole bytes");
    return bytes;
}

// The level the bytes hold, checked by the level file's own parser.
LevelFile linkLevel(const std::string& bytes, const std::string& name) {
    // Read as unsigned, because where char is signed a title length of 200 would come out
    // negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4) damaged("it is cut short");
    const int width = byte(0), height = byte(1), bricks = byte(2);
    const std::size_t titleBytes = byte(3);
    const int cells = width * height;
    // For a 7 x 4 map titled "First steps" (11 bytes) the map starts at 4 + 11 + 2 = 17, and the
    // size is 17 + 7 + 2 = 26.
    const std::size_t map = 4 + titleBytes + 2;
    const std::size_t size = map + static_cast<std::size_t>((cells + 3) / 4) + 2;
    // From here the size is exact, so the reads below, all placed by these same lengths, stay
    // inside the bytes.
    if (bytes.size() < size) damaged("it is cut short");
    if (bytes.size() > size) damaged("it runs on past its level");
    if (crc16(bytes, size - 2) != (byte(size - 2) << 8 | byte(size - 1)))
        damaged("its check does not match");
    // Also keeps width from being 0, by which the loop that fills the rows divides.
    if (width < 1 || height < 1 || width > LevelFile::kMaxSide || height > LevelFile::kMaxSide)
        damaged("a map of " + std::to_string(width) + " x " + std::to_string(height) + " cells");
    const std::string title = bytes.substr(4, titleBytes);
    // A line break in the title would end its line in ToText, and Parse would read the rest as
    // another header.
    for (char c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            damaged("the title holds a control character");
    const int start = byte(4 + titleBytes) << 8 | byte(4 + titleBytes + 1);
    if (start >= cells) damaged("the start lies off the map");
    // Looks at the unused bit pairs of the last byte: with 15 cells only i = 15, with 16 none.
    for (int i = cells; i < (cells + 3) / 4 * 4; ++i)
        if ((byte(map + static_cast<std::size_t>(i / 4)) >> (i % 4 * 2)) & 3)
            damaged("cells past the map's end");

    // Written out as a level file and read by the game's own parser: a level from a link
    // keeps every rule a level file keeps.
    LevelFile level;
    level.title = title;
    level.bricks = bricks;
    level.rows.assign(static_cast<std::size_t>(height),
                      std::string(static_cast<std::size_t>(width), '.'));
    for (int i = 0; i < cells; ++i) {
        const int code = (byte(map + static_cast<std::size_t>(i / 4)) >> (i % 4 * 2)) & 3;
        // Encode writes the start cell as floor, so any other code under it is a contradiction.
        if (i == start && code != 0) damaged("the start lies on no floor");
        level.rows[static_cast<std::size_t>(i / width)][static_cast<std::size_t>(i % width)] =
            i == start ? static_cast<char>(Cell::Start) : kCodes[code];
    }
    LevelFile parsed;
    try {
        // Parse also fills in the name, width and height, which the level built above does not
        // have.
        parsed = LevelFile::Parse(level.ToText(), name);
    } catch (const engine::ContentError& e) {
        throw engine::ContentError("the level link holds no level the game can play (" +
                                   std::string(e.what()) + ")");
    }
    // A title the parser reads otherwise (spaces at its ends) was not written by Encode.
    if (parsed.title != title) damaged("the title has spaces at its ends");
    return parsed;
}

}  // namespace

LevelFile LevelLink::Decode(std::string_view link, const std::string& name) {
    // The letters are a view into link, which therefore has to last until this call returns; the
    // level itself holds copies.
    return linkLevel(linkBytes(linkLetters(link)), name);
}

}  // namespace game
