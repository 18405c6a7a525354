/*
 * Turns the text of a level file into a LevelFile and back. Parse cuts the text into lines, trims
 * their right ends and feeds them to a Reader, which takes them as headers until "map" and as rows
 * after it. Finish then looks for what is missing and sets width and height. The first fault
 * throws with its place, so a caller gets a complete level or none. ToText writes a parsed level
 * in a form Parse accepts, and level links depend on that round trip.
 */
#include "game/content/LevelFile.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"
#include "engine/io/Resources.h"

namespace game {

namespace {

// Line and column count from 1. Columns count bytes, so a title's letters beyond ASCII take more
// than one.
[[noreturn]] void refuse(const std::string& name, int line, int column, const std::string& what) {
    throw engine::ContentError(name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": " + what);
}

// Only the right end is trimmed: blanks at the left of a row stay, are refused as unknown cells,
// and columns in messages keep matching the file.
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
        // A Windows pair is one line end, so "a\r\nb" gives two lines, while "a\n\rb" gives three,
        // the middle one empty. A line end that closes the text adds no empty line after it.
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
    // Leading zeros go before the length is judged, so "0000000020" is 20 and not too long. At
    // most nine digits then reach stoll, which cannot overflow; anything longer becomes
    // 1000000000, outside the brick range with either sign.
    const size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    out = significant.size() > 9 ? 1000000000LL : std::stoll(significant);
    if (negative) out = -out;
    return true;
}

// Reads a level file line by line: the headers, then the map's rows, then what must have been
// there. Refuses the first fault with its line and column.
class Reader {
public:
    // Keeps references to the level and to the name inside it, so the level must outlive the
    // Reader.
    Reader(LevelFile& level) : level_(level), name_(level.name) {}

    bool inMap() const { return inMap_; }

    void Header(const std::string& line, int lineNo) {
        if (line.empty() || line[0] == '#') return;
        std::istringstream words(line);
        std::string key;
        words >> key;
        // Where the key's value starts, for the title's text and for the columns of messages
        // (the key may be indented).
        const size_t keyAt = line.find_first_not_of(kSpace);
        // A line of form feeds or vertical tabs alone gets past trimRight but holds no key. keyEnd
        // is then the line's length, and the line is refused as an unknown header.
        const size_t keyEnd = keyAt == std::string::npos ? line.size() : keyAt + key.size();
        const size_t valueAt = line.find_first_not_of(kSpace, keyEnd);
        // In "bricks 20" the value is at index 7, so column 8. A bare "bricks" gives 6 + 1 + 1 = 8
        // too, the place where the value belongs.
        const int valueColumn =
            static_cast<int>(valueAt == std::string::npos ? keyEnd + 1 : valueAt) + 1;
        const auto once = [&](int& seenAt) {
            if (seenAt > 0)
                refuse(
                    name_, lineNo, static_cast<int>(keyAt) + 1,
                    "second \"" + key + "\" (the first is on line " + std::to_string(seenAt) + ")");
            seenAt = lineNo;
        };
        if (key == "map") {
            if (valueAt != std::string::npos)
                refuse(name_, lineNo, valueColumn,
                       "\"map\" stands alone; the map starts on the next line");
            inMap_ = true;
            mapLine_ = lineNo;
        } else if (key == "bricks") {
            once(bricksLine_);
            bricks(words, lineNo, valueColumn);
        } else if (key == "title") {
            once(titleLine_);
            if (valueAt == std::string::npos)
                refuse(name_, lineNo, static_cast<int>(keyEnd) + 1, "\"title\" needs a text");
            title(line, valueAt, lineNo);
        } else {
            refuse(name_, lineNo, 1,
                   "unknown header \"" + engine::Printable(key) + "\" (bricks, title, map)");
        }
    }

    void Row(const std::string& line, int lineNo) {
        if (static_cast<int>(level_.rows.size()) >= LevelFile::kMaxSide)
            refuse(name_, lineNo, 1,
                   "map is taller than " + std::to_string(LevelFile::kMaxSide) + " rows");
        // Cells are checked before the width, so a stray character is reported at its own column
        // and not as a row of the wrong length.
        for (size_t c = 0; c < line.size(); ++c) cell(line[c], lineNo, static_cast<int>(c) + 1);
        // The first row sets the width. The fault is placed just past the shorter of the two: a
        // row of 5 in a map of 7 is refused at column 6.
        if (!level_.rows.empty() && line.size() != level_.rows.front().size())
            refuse(name_, lineNo,
                   static_cast<int>(std::min(line.size(), level_.rows.front().size())) + 1,
                   "row is " + std::to_string(line.size()) + " cells wide, the map is " +
                       std::to_string(level_.rows.front().size()));
        // Only the first row can fail here, since later ones already match its width.
        if (static_cast<int>(line.size()) > LevelFile::kMaxSide)
            refuse(name_, lineNo, LevelFile::kMaxSide + 1,
                   "map is wider than " + std::to_string(LevelFile::kMaxSide) + " columns");
        level_.rows.push_back(line);
    }

    void Finish(int lastLineNo) {
        const int lastLine = std::max(lastLineNo, 1);
        // A header missing from a file that has a map is reported at the "map" line, the last
        // place it could have stood before; without a map, at the last line read.
        if (bricksLine_ == 0)
            refuse(name_, inMap_ ? mapLine_ : lastLine, 1, "missing \"bricks N\" before the map");
        if (titleLine_ == 0)
            refuse(name_, inMap_ ? mapLine_ : lastLine, 1, "missing \"title TEXT\" before the map");
        if (!inMap_) refuse(name_, lastLine, 1, "missing \"map\"");
        if (level_.rows.empty()) refuse(name_, mapLine_ + 1, 1, "the map is empty");
        if (starts_ == 0) refuse(name_, mapLine_ + 1, 1, "the map has no start cell 'S'");
        level_.height = static_cast<int>(level_.rows.size());
        level_.width = static_cast<int>(level_.rows.front().size());
    }

private:
    void bricks(std::istringstream& words, int lineNo, int valueColumn) {
        std::string value, rest;
        long long n = 0;
        // A second word is a fault too, so "bricks 20 30" is refused and not read as 20.
        if (!(words >> value) || (words >> rest) || !wholeNumber(value, n))
            refuse(name_, lineNo, valueColumn, "\"bricks\" takes one whole number, in digits");
        if (n < LevelFile::kMinBricks || n > LevelFile::kMaxBricks)
            refuse(name_, lineNo, valueColumn,
                   "brick count " + value + " is out of range (" +
                       std::to_string(LevelFile::kMinBricks) + " to " +
                       std::to_string(LevelFile::kMaxBricks) + ")");
        level_.bricks = static_cast<int>(n);
    }

    void title(const std::string& line, size_t valueAt, int lineNo) {
        // Cut from the line and not read word by word, so the spaces inside the title and any '#'
        // in it are kept.
        level_.title = line.substr(valueAt);
        // The title goes into the trace, the solver's report and the screen, all UTF-8.
        if (const size_t bad = engine::FindInvalidUtf8(level_.title); bad != std::string::npos)
            refuse(name_, lineNo, static_cast<int>(valueAt + bad) + 1, "not UTF-8");
    }

    void cell(char ch, int lineNo, int column) {
        if (!known(ch))
            refuse(name_, lineNo, column,
                   "unknown map character '" + engine::Printable(std::string(1, ch)) +
                       "' (. floor, # obstacle, ~ void, S start, W wall)");
        if (ch != 'S') return;
        // Refused before the two fields below are overwritten, so the message can still name the
        // first start cell.
        if (++starts_ == 2)
            refuse(name_, lineNo, column,
                   "second start cell (the first is at line " + std::to_string(startLine_) +
                       ", column " + std::to_string(startColumn_) + ")");
        startLine_ = lineNo;
        startColumn_ = column;
    }

    LevelFile& level_;
    const std::string& name_;
    bool inMap_ = false;
    int bricksLine_ = 0, titleLine_ = 0;  // where each header stands, 0 until it is read
    int mapLine_ = 0;
    int starts_ = 0, startLine_ = 0, startColumn_ = 0;
};

}  // namespace

// Gives -1 when no row holds an 'S'. A level from Parse has exactly one, because Reader counts
// them.
int LevelFile::startColumn() const {
    for (const auto& row : rows)
        if (auto c = row.find('S'); c != std::string::npos) return static_cast<int>(c);
    return -1;
}

int LevelFile::startRow() const {
    // Runs to height and not to the number of rows, so a level whose height has not been set yet
    // gives -1.
    for (int r = 0; r < height; ++r)
        if (rows[r].find('S') != std::string::npos) return r;
    return -1;
}

// Uses neither width nor height, so linkLevel can call it on a level that has only title, bricks
// and rows filled in.
std::string LevelFile::ToText() const {
    std::string text = "title " + title + "\nbricks " + std::to_string(bricks) + "\nmap\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

LevelFile LevelFile::Parse(const std::string& text, const std::string& name) {
    if (text.size() > kMaxBytes)
        refuse(name, 1, 1,
               "the file is larger than " + std::to_string(kMaxBytes) +
                   " bytes; a level file is a few kilobytes");
    LevelFile level;
    level.name = name;
    Reader reader(level);
    const std::vector<std::string> lines = splitLines(text);
    int lineNo = 0;
    for (size_t next = 0; next < lines.size();) {
        ++lineNo;
        const std::string line = trimRight(lines[next++]);
        // The "map" line itself is read as a header and flips inMap, so the line after it is the
        // first row.
        if (!reader.inMap()) {
            reader.Header(line, lineNo);
            continue;
        }
        // lineNo stays on this blank line while the search runs ahead, so the fault names the gap
        // and not the row beyond it. A gap right after "map" is refused the same way if rows
        // follow.
        if (line.empty()) {
            // Blank lines may only end the file.
            for (; next < lines.size(); ++next)
                if (!trimRight(lines[next]).empty())
                    refuse(name, lineNo, 1, "blank line inside the map");
            break;
        }
        reader.Row(line, lineNo);
    }
    reader.Finish(lineNo);
    return level;
}

// The asset path doubles as the level's name, so messages about a fault begin with it.
LevelFile LevelFile::Load(const std::string& assetPath) {
    return Parse(engine::Resources::ReadText(assetPath), assetPath);
}

}  // namespace game
