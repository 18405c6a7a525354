/*
 * Parses the input as a level file and checks the outcome. A refusal must name file, line and
 * column, and ends the run. An accepted level goes through checkAccepted, which tests its fields
 * and parses a plain copy of it again, and is then built into a template in a fresh scene that
 * must stay without live objects.
 */
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "fuzz/targets/ContentMessage.h"
#include "fuzz/targets/FuzzTarget.h"
#include "fuzz/targets/PropertyViolation.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"

namespace fuzz {

namespace {

using game::LevelFile;

constexpr const char* kName = "fuzz.txt";

// A newline is not counted here; checkAccepted looks for line breaks in the title separately.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// What the parser promises of a level it accepts.
void checkAccepted(const LevelFile& level) {
    Require(level.name == kName, "the level forgot its file name");
    Require(level.bricks >= LevelFile::kMinBricks && level.bricks <= LevelFile::kMaxBricks,
            "brick count out of range: " + std::to_string(level.bricks));
    // Must come before the next check, as front and back are undefined on an empty string.
    Require(!level.title.empty(), "empty title");
    Require(!isSpace(level.title.front()) && !isSpace(level.title.back()),
            "title with surrounding spaces: \"" + level.title + "\"");
    Require(level.title.find_first_of("\r\n") == std::string::npos, "title over two lines");
    Require(engine::FindInvalidUtf8(level.title) == std::string::npos, "title not UTF-8");
    Require(level.width >= 1 && level.width <= LevelFile::kMaxSide && level.height >= 1 &&
                level.height <= LevelFile::kMaxSide,
            "map size out of range");
    Require(static_cast<int>(level.rows.size()) == level.height, "row count is not the height");
    int starts = 0;
    for (const std::string& row : level.rows) {
        Require(static_cast<int>(row.size()) == level.width, "rows of different widths");
        for (char c : row) {
            Require(c == '.' || c == '#' || c == '~' || c == 'S' || c == 'W',
                    std::string("unknown cell kept: '") + c + "'");
            // The comparison adds 1 or 0, so after the last row the sum is the number of start
            // cells.
            starts += c == 'S';
        }
    }
    Require(starts == 1, "not exactly one start cell");
    // The bounds are checked first, so that at is called only with a position inside the map.
    Require(level.inside(level.startColumn(), level.startRow()), "start cell outside the map");
    Require(level.at(level.startColumn(), level.startRow()) == LevelFile::Cell::Start,
            "start cell not at its own place");

    // The level written out plainly reads back the same.
    std::string plain =
        "title " + level.title + "\nbricks " + std::to_string(level.bricks) + "\nmap\n";
    for (const std::string& row : level.rows) plain += row + "\n";
    // This parse is outside any try block, so a ContentError for the rewritten text leaves the
    // target as a fault.
    const LevelFile again = LevelFile::Parse(plain, kName);
    Require(again.title == level.title && again.bricks == level.bricks && again.rows == level.rows,
            "the level written out plainly reads back otherwise");
}

}  // namespace

void LevelFile(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Declared before the try so that the checks below can run outside it; a ContentError from
    // them is not mistaken for a refusal of the input.
    game::LevelFile level;
    try {
        level = game::LevelFile::Parse(text, kName);
    } catch (const engine::ContentError& e) {
        RequirePlacedMessage(e.what(), kName, text);
        return;
    }
    checkAccepted(level);

    // Every accepted level builds into a template, and building one starts nothing.
    engine::Scene scene("Fuzz");
    const engine::GameObject* level_template = game::BuildLevelTemplate(scene, level);
    Require(level_template && level_template->isTemplate(), "the level built no template");
    Require(scene.objectCount() == 0, "building a level template made live objects");
}

}  // namespace fuzz
