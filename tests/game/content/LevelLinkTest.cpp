/*
 * Checks that a level survives the trip into a link and back, and that a damaged, foreign or
 * unplayable link is refused with a fixed message. Shipped levels are encoded, decoded and
 * compared field by field, while bad links go through refusal, which turns the thrown error into
 * text to compare. To reach the checks that lie behind the checksum, levelBytes packs chosen
 * values, good or bad, and linkOf adds a correct CRC and the link's alphabet. That CRC is computed
 * here, so its known check value is asserted before the round trips.
 */
#include "game/content/LevelLink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/content/LevelFile.h"
#include "game/core/Encryptor.h"

namespace {

using game::LevelFile;
using game::LevelLink;

// Binary mode keeps line ends and UTF-8 as they are on disk. A file that does not open gives an
// empty string, so for the level list the failure shows up as a JSON parse error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<LevelFile> shippedLevels() {
    const std::string assets = std::string(BRICKLOOP_SOURCE_DIR) + "/assets/";
    const auto list = nlohmann::json::parse(slurp(assets + "_Configuration/Levels.json"));
    std::vector<LevelFile> levels;
    for (const auto& file : list["AllLevels"])
        levels.push_back(LevelFile::Parse(slurp(assets + file.get<std::string>()), file));
    return levels;
}

// The name is not compared: a link has no field for it, as the layout in levelBytes shows.
void expectSameLevel(const LevelFile& a, const LevelFile& b) {
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.bricks, b.bricks);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.rows, b.rows);
}

// An accepted link gives a text that equals no expected message, so the comparison fails. Errors
// of any other type escape and fail the test.
std::string refusal(const std::string& link) {
    try {
        LevelLink::Decode(link);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "(read as a level)";
}

// CRC-16/CCITT-FALSE, written out again to make links that pass the check and still hold no
// level; its check value is that of the standard.
std::uint16_t crc16(const std::string& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (unsigned char b : bytes) {
        // The polynomial works from the top bit down, so each byte enters in the high half. The
        // register then shifts left eight times, and 0x1021 is mixed in whenever a 1 falls out at
        // the top.
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// A version 1 link of exactly these bytes, with its check.
std::string linkOf(std::string bytes) {
    // The check covers the level bytes alone, so it is computed before its own two bytes go on the
    // end, high byte first.
    const std::uint16_t crc = crc16(bytes);
    bytes += static_cast<char>(crc >> 8);
    bytes += static_cast<char>(crc & 0xFF);
    std::string text = game::Encryptor::EncryptBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return "1." + text;
}

// width, height, bricks, title, start, then the map's bytes.
std::string levelBytes(int width, int height, int bricks, const std::string& title, int start,
                       const std::string& map) {
    // Nothing is checked here, so a case can pack a width of 0 or 41. The start is a cell index
    // and takes two bytes, since a 40 x 40 map has 1600 cells. The map takes two bits a cell, the
    // first cell in the lowest bits: 3 cells fill 6 bits, so 0x01 changes cell 0 and 0x40 lies
    // past the end.
    std::string b;
    b += static_cast<char>(width);
    b += static_cast<char>(height);
    b += static_cast<char>(bricks);
    b += static_cast<char>(title.size());
    b += title;
    b += static_cast<char>(start >> 8);
    b += static_cast<char>(start & 0xFF);
    return b + map;
}

}  // namespace

TEST(LevelLink, EveryShippedLevelComesBackFromItsLinkAsItWas) {
    ASSERT_EQ(crc16("123456789"), 0x29B1);
    for (const LevelFile& level : shippedLevels()) {
        const std::string fragment = LevelLink::Fragment(level);
        ASSERT_EQ(fragment.rfind("#level=1.", 0), 0u) << fragment;
        // Compact: a phone's share sheet shows it whole.
        EXPECT_LE(fragment.size(), 160u) << level.name;
        expectSameLevel(LevelLink::Decode(fragment, "x"), level);
        // A whole address and the value alone read the same.
        expectSameLevel(LevelLink::Decode("https://example.org/brickloop/" + fragment), level);
        expectSameLevel(LevelLink::Decode(LevelLink::Encode(level)), level);
    }
}

TEST(LevelLink, TheLargestLevelFitsAndATitleTooLongForALinkIsRefused) {
    LevelFile big;
    big.name = "big.txt";
    // 255 bytes of UTF-8 with a sign of two bytes at the end.
    big.title = std::string(253, 'T') + "\xC3\xA9";
    big.bricks = 99;
    big.width = big.height = LevelFile::kMaxSide;
    big.rows.assign(40, std::string(40, '~'));
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) big.rows[r][c] = ".#~W"[(r * 7 + c * 3) % 4];
    // The start goes in the last cell, index 1599, which needs both start bytes.
    big.rows[39][39] = 'S';
    big = LevelFile::Parse(big.ToText(), "big.txt");
    const std::string value = LevelLink::Encode(big);
    // 4 single bytes, 255 of title, 2 of start, 400 of map (1600 cells at 2 bits) and 2 of check
    // make 663 bytes, thus 884 letters; "1." brings it to 886.
    EXPECT_EQ(value.size(), 886u);
    EXPECT_LE(value.size(), LevelLink::kMaxChars);
    expectSameLevel(LevelLink::Decode(value), big);

    const LevelFile tiny = LevelFile::Parse("title .\nbricks 1\nmap\nS\n", "tiny.txt");
    expectSameLevel(LevelLink::Decode(LevelLink::Encode(tiny)), tiny);

    LevelFile wordy = tiny;
    // One byte more than the single length byte can count.
    wordy.title = std::string(256, 'a');
    try {
        LevelLink::Encode(wordy);
        FAIL() << "a 256-byte title went into a link";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "tiny.txt: the title is 256 bytes long; a level link carries at most 255");
    }
}

// Any one letter changed, and any cut or addition, is refused: never another level instead.
TEST(LevelLink, ADamagedLinkIsRefusedWhereverItIsDamaged) {
    const LevelFile level = shippedLevels().at(19);
    const std::string good = LevelLink::Encode(level);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    int refused = 0, tried = 0;
    // Starts after "1.", because a change to the version gets other messages. One letter holds six
    // neighbouring bits, an error a 16-bit CRC always detects. Bits of the last letter that belong
    // to no whole byte are outside the CRC, so the decoder has to refuse those by itself.
    for (size_t at = 2; at < good.size(); ++at)
        for (char c : alphabet) {
            if (c == good[at]) continue;
            std::string bad = good;
            bad[at] = c;
            ++tried;
            if (refusal(bad).find("the level link is damaged (") == 0) ++refused;
        }
    EXPECT_EQ(refused, tried);
    // Five cuts cover all four remainders of the length divided by 4, so some leave whole bytes
    // and others do not.
    for (size_t cut = 1; cut <= 5; ++cut)
        EXPECT_EQ(refusal(good.substr(0, good.size() - cut)).find("the level link is damaged ("),
                  0u)
            << cut;
    EXPECT_EQ(refusal(good + "A").find("the level link is damaged ("), 0u);
    // Four letters are exactly three bytes, so the letter count alone cannot give this addition
    // away.
    EXPECT_EQ(refusal(good + "AAAA").find("the level link is damaged ("), 0u);
}

TEST(LevelLink, RefusesWhatIsNoLevelLinkWithAMessageForThePlayer) {
    struct Case {
        std::string link;
        std::string message;
    };
    const std::string notALink =
        "this is not a level link: one ends in #level=1. and letters and digits";
    const std::string open = "the level link is damaged (";
    const std::string close = "): copy the whole link again";
    // A square of floor round the start, in the map's bytes.
    const std::string floor3x1(1, '\0');
    // Five letters are 30 bits, one letter too many for three bytes. The crafted links further
    // down each spoil one value of a good 3 x 1 level or give a bad map size, so the message shows
    // which check caught it.
    const Case cases[] = {
        {"", notALink},
        {"https://example.org/brickloop/", notALink},
        {"#level=", notALink},
        {"#level=AAAA", notALink},
        {"#level=x.AAAA", notALink},
        {"#level=2.AAAA",
         "the level link is of version 2, newer than this game reads (1): reload the page to "
         "update the game"},
        {"#level=0.AAAA", open + "version 0 is unknown" + close},
        {"#level=1.", open + "it is cut short" + close},
        {"#level=1.AA*A", open + "'*' is no letter of a link" + close},
        {"#level=1.AB A", open + "' ' is no letter of a link" + close},
        {"#level=1.AAAAA", open + "its letters do not make whole bytes" + close},
        // "1." and the letters: at the most, and one more.
        {"#level=1." + std::string(LevelLink::kMaxChars - 2, 'A'),
         open + "it runs on past its level" + close},
        {"#level=1." + std::string(LevelLink::kMaxChars - 1, 'A'),
         "the level link is too long: 1025 characters, and a level link has at most 1024"},
        // Links that pass the check but were never written by the game.
        {linkOf(levelBytes(0, 3, 5, "t", 0, "")), open + "a map of 0 x 3 cells" + close},
        {linkOf(levelBytes(41, 1, 5, "t", 0, std::string(11, '\0'))),
         open + "a map of 41 x 1 cells" + close},
        {linkOf(levelBytes(3, 1, 5, "a\nmap", 0, floor3x1)),
         open + "the title holds a control character" + close},
        {linkOf(levelBytes(3, 1, 5, "t", 3, floor3x1)),
         open + "the start lies off the map" + close},
        {linkOf(levelBytes(3, 1, 5, "t", 0, std::string(1, '\x01'))),
         open + "the start lies on no floor" + close},
        {linkOf(levelBytes(3, 1, 5, "t", 0, std::string(1, '\x40'))),
         open + "cells past the map's end" + close},
        {linkOf(levelBytes(3, 1, 5, " t", 0, floor3x1)),
         open + "the title has spaces at its ends" + close},
        {linkOf(levelBytes(3, 1, 0, "t", 0, floor3x1)),
         "the level link holds no level the game can play (shared level:2:8: brick count 0 is "
         "out of range (1 to 99))"},
        {linkOf(levelBytes(3, 1, 5, "", 0, floor3x1)),
         "the level link holds no level the game can play (shared level:1:6: \"title\" needs a "
         "text)"},
        {linkOf(levelBytes(3, 1, 5, "\xC3", 0, floor3x1)),
         "the level link holds no level the game can play (shared level:1:7: not UTF-8)"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.link), c.message) << c.link;
    // The crafted bytes are read when they make a level.
    const LevelFile made = LevelLink::Decode(linkOf(levelBytes(3, 1, 5, "t", 1, floor3x1)));
    // The map bytes say floor for all three cells; the S comes from start index 1.
    EXPECT_EQ(made.rows, std::vector<std::string>{".S."});
}
