#include "game/content/LevelFile.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"
#include "engine/io/Resources.h"

namespace game {

namespace {

[[noreturn]] void refuse(const std::string& name, int line, int column, const std::string& what) {
    throw engine::ContentError(name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": " + what);
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// What separates the words of a header line (as the stream reading its words sees it).
constexpr const char* kSpace = " \t\r\v\f";

bool known(char c) {
    return c == '.' || c == '#' || c == '~' || c == 'S' || c == 'W';
}

// The lines of a text, ended the Unix way, the Windows way or the old Macintosh way (a lone CR),
// as editors read them. A byte-order mark at the start is the encoding, not text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// A count as a designer writes it: digits, a minus sign allowed (the count is then out of range).
// A number too long for the range reads as out of range.
bool wholeNumber(const std::string& word, long long& out) {
    const bool negative = word.rfind('-', 0) == 0;
    const std::string digits = word.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    out = significant.size() > 9 ? 1000000000LL : std::stoll(significant);
    if (negative) out = -out;
    return true;
}

}  // namespace

int LevelFile::startColumn() const {
    for (const auto& row : rows)
        if (auto c = row.find('S'); c != std::string::npos) return static_cast<int>(c);
    return -1;
}

int LevelFile::startRow() const {
    for (int r = 0; r < height; ++r)
        if (rows[r].find('S') != std::string::npos) return r;
    return -1;
}

LevelFile LevelFile::Parse(const std::string& text, const std::string& name) {
    if (text.size() > kMaxBytes)
        refuse(name, 1, 1,
               "the file is larger than " + std::to_string(kMaxBytes) +
                   " bytes; a level file is a few kilobytes");
    LevelFile level;
    level.name = name;
    const std::vector<std::string> lines = splitLines(text);
    int lineNo = 0;
    bool inMap = false;
    int bricksLine = 0, titleLine = 0;  // where each header stands, 0 until it is read
    int mapLine = 0;
    std::vector<int> rowLines;
    int starts = 0, startLine = 0, startCol = 0;

    for (size_t next = 0; next < lines.size();) {
        ++lineNo;
        const std::string line = trimRight(lines[next++]);
        if (!inMap) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string key;
            words >> key;
            // Where the key's value starts, for the title's text and for the columns of messages
            // (the key may be indented).
            const size_t keyAt = line.find_first_not_of(kSpace);
            const size_t keyEnd = keyAt == std::string::npos ? line.size() : keyAt + key.size();
            const size_t valueAt = line.find_first_not_of(kSpace, keyEnd);
            const int valueColumn =
                static_cast<int>(valueAt == std::string::npos ? keyEnd + 1 : valueAt) + 1;
            const auto once = [&](int& seenAt) {
                if (seenAt > 0)
                    refuse(name, lineNo, static_cast<int>(keyAt) + 1,
                           "second \"" + key + "\" (the first is on line " +
                               std::to_string(seenAt) + ")");
                seenAt = lineNo;
            };
            if (key == "map") {
                if (valueAt != std::string::npos)
                    refuse(name, lineNo, valueColumn,
                           "\"map\" stands alone; the map starts on the next line");
                inMap = true;
                mapLine = lineNo;
                continue;
            }
            if (key == "bricks") {
                once(bricksLine);
                std::string value, rest;
                long long n = 0;
                if (!(words >> value) || (words >> rest) || !wholeNumber(value, n))
                    refuse(name, lineNo, valueColumn,
                           "\"bricks\" takes one whole number, in digits");
                if (n < kMinBricks || n > kMaxBricks)
                    refuse(name, lineNo, valueColumn,
                           "brick count " + value + " is out of range (" +
                               std::to_string(kMinBricks) + " to " + std::to_string(kMaxBricks) +
                               ")");
                level.bricks = static_cast<int>(n);
                continue;
            }
            if (key == "title") {
                once(titleLine);
                if (valueAt == std::string::npos)
                    refuse(name, lineNo, static_cast<int>(keyEnd) + 1, "\"title\" needs a text");
                level.title = line.substr(valueAt);
                // The title goes into the trace, the solver's report and the screen, all UTF-8.
                if (const size_t bad = engine::FindInvalidUtf8(level.title);
                    bad != std::string::npos)
                    refuse(name, lineNo, static_cast<int>(valueAt + bad) + 1, "not UTF-8");
                continue;
            }
            refuse(name, lineNo, 1,
                   "unknown header \"" + engine::Printable(key) + "\" (bricks, title, map)");
        }
        if (line.empty()) {
            // Blank lines may only end the file.
            for (; next < lines.size(); ++next)
                if (!trimRight(lines[next]).empty())
                    refuse(name, lineNo, 1, "blank line inside the map");
            break;
        }
        if (static_cast<int>(level.rows.size()) >= kMaxSide)
            refuse(name, lineNo, 1, "map is taller than " + std::to_string(kMaxSide) + " rows");
        for (size_t c = 0; c < line.size(); ++c) {
            const char ch = line[c];
            if (!known(ch))
                refuse(name, lineNo, static_cast<int>(c) + 1,
                       "unknown map character '" + engine::Printable(std::string(1, ch)) +
                           "' (. floor, # obstacle, ~ void, S start, W wall)");
            if (ch == 'S') {
                if (++starts == 2)
                    refuse(name, lineNo, static_cast<int>(c) + 1,
                           "second start cell (the first is at line " + std::to_string(startLine) +
                               ", column " + std::to_string(startCol) + ")");
                startLine = lineNo;
                startCol = static_cast<int>(c) + 1;
            }
        }
        if (!level.rows.empty() && line.size() != level.rows.front().size())
            refuse(name, lineNo,
                   static_cast<int>(std::min(line.size(), level.rows.front().size())) + 1,
                   "row is " + std::to_string(line.size()) + " cells wide, the map is " +
                       std::to_string(level.rows.front().size()));
        if (static_cast<int>(line.size()) > kMaxSide)
            refuse(name, lineNo, kMaxSide + 1,
                   "map is wider than " + std::to_string(kMaxSide) + " columns");
        level.rows.push_back(line);
        rowLines.push_back(lineNo);
    }

    const int lastLine = std::max(lineNo, 1);
    if (bricksLine == 0)
        refuse(name, inMap ? mapLine : lastLine, 1, "missing \"bricks N\" before the map");
    if (titleLine == 0)
        refuse(name, inMap ? mapLine : lastLine, 1, "missing \"title TEXT\" before the map");
    if (!inMap) refuse(name, lastLine, 1, "missing \"map\"");
    if (level.rows.empty()) refuse(name, mapLine + 1, 1, "the map is empty");
    if (starts == 0) refuse(name, mapLine + 1, 1, "the map has no start cell 'S'");
    level.height = static_cast<int>(level.rows.size());
    level.width = static_cast<int>(level.rows.front().size());
    return level;
}

LevelFile LevelFile::Load(const std::string& assetPath) {
    return Parse(engine::Resources::ReadText(assetPath), assetPath);
}

}  // namespace game
