// brickloop-solve: the shortest winning swipes of level files, one JSON line (or table row) each;
// and the links that carry levels to the web page.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/content/LevelLink.h"
#include "solver/LevelFiles.h"
#include "solver/SolveReport.h"
#include "solver/Solver.h"

namespace {

// --help prints this text to stdout with status 0; usageError prints it to stderr after its
// message. The default limit quoted here is only text: the search takes its limit from
// solver::SolveLimits, so the two must change together.
constexpr const char* kUsage =
    "usage: brickloop-solve [options] FILE...\n"
    "Solves each level file by breadth-first search and prints one JSON line per level.\n"
    "  --levels FILE      also solve every level listed by a Levels.json, in its order\n"
    "  --table            print a Markdown table instead of JSON lines\n"
    "  --max-states N     give up on a level after N positions (default 2000000); refused for\n"
    "                     a level where N positions would not fit in the machine's memory\n"
    "  --time             add the search time in milliseconds (\"ms\")\n"
    "  --link             print each level's link instead: #level=1.<letters>, to put after\n"
    "                     the address of the game's page (it plays the level outside the\n"
    "                     player's progress)\n"
    "  --page URL         with --link: the page's address to put before it\n"
    "  --from-link LINK   print the level file that a link (or its #level=... part) carries\n"
    "  --help             this text\n"
    "Exit status: 0 when every level is solvable (every link made or read), 1 when one is\n"
    "unsolvable, unreadable, hit the state limit or was refused its limit (a link that cannot be\n"
    "made or read), 2 on a usage error.\n";

// Why the search may not hold `states` positions of this board: they could take more memory
// than the machine has (a search that runs the machine out of memory is killed, or stalls it),
// or nothing when they fit.
std::string tooManyStates(std::size_t states, const solver::Board& board) {
    // The sum is done in doubles because N may be as large as a long long holds, and N times the
    // bytes a position would wrap around in whole numbers.
    const double pages = double(sysconf(_SC_PHYS_PAGES)), page = double(sysconf(_SC_PAGE_SIZE));
    // sysconf gives -1 for a figure it cannot tell. With the memory unknown, nothing is refused.
    if (pages <= 0 || page <= 0) return {};
    const double machine = pages * page;
    const double need = double(states) * double(solver::BytesPerState(board));
    if (need <= machine) return {};
    // At 50 bytes a position, for example, 2000000 positions need 100000000 bytes, which the
    // message shows as 95 MB.
    constexpr double kMB = 1024.0 * 1024.0;
    std::ostringstream out;
    out << std::fixed << std::setprecision(0) << "--max-states " << states << " could take "
        << need / kMB << " MB on this " << board.width() << " x " << board.height() << " map ("
        << solver::BytesPerState(board) << " bytes a position), more than the " << machine / kMB
        << " MB of this machine; give a smaller --max-states";
    return out.str();
}

// Returns the status instead of exiting, so that main can hand it straight back.
int usageError(const std::string& what) {
    std::cerr << "brickloop-solve: " << what << "\n" << kUsage;
    return 2;
}

// One link per level file, in the order given.
int printLinks(const std::vector<std::string>& files, const std::string& page) {
    bool all = true;
    for (const std::string& file : files) {
        // The try sits inside the loop, so a level that cannot be read or linked costs only its
        // own line. Links go to stdout and complaints to stderr, which means stdout can hold fewer
        // lines than there are files.
        try {
            std::cout << page << game::LevelLink::Fragment(solver::ReadLevelFile(file)) << "\n";
        } catch (const engine::ContentError& e) {
            std::cerr << "brickloop-solve: " << e.what() << "\n";
            all = false;
        }
    }
    return all ? 0 : 1;
}

// Prints the decoded level's text with nothing added, so that the output can be redirected into a
// level file. A link that Decode rejects with a ContentError gives status 1, not the usage error's
// 2.
int printLevelOf(const std::string& link) {
    try {
        std::cout << game::LevelLink::Decode(link).ToText();
        return 0;
    } catch (const engine::ContentError& e) {
        std::cerr << "brickloop-solve: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    solver::SolveLimits limits;
    bool table = false, timed = false, links = false;
    // Optional, to tell an option that was not given from one given an empty value: --page ""
    // still demands --link.
    std::optional<std::string> page, fromLink;
    // Options and files may come in any order, so the checks of one option against another wait
    // until the loop is done. An error or --help returns at once, and whatever follows it is not
    // looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--table") {
            table = true;
        } else if (a == "--time") {
            timed = true;
        } else if (a == "--link") {
            links = true;
        } else if (a == "--page" || a == "--from-link") {
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with a dash.
            if (i + 1 >= argc) return usageError(a + " needs a value");
            (a == "--page" ? page : fromLink) = argv[++i];
        } else if (a == "--max-states" || a == "--levels") {
            if (i + 1 >= argc) return usageError(a + " needs a value");
            const std::string value = argv[++i];
            if (a == "--levels") {
                try {
                    // Listed levels join the files at the point where --levels stands, so the
                    // order of the command line is the order of the output.
                    for (auto& f : solver::ReadLevelList(value)) files.push_back(f);
                } catch (const engine::ContentError& e) {
                    std::cerr << "brickloop-solve: " << e.what() << "\n";
                    return 1;
                }
            } else {
                char* end = nullptr;
                const long long n = std::strtoll(value.c_str(), &end, 10);
                // *end must be the terminator, so "12k" is refused and not read as 12. A number
                // too large for long long comes back as the largest one, passes here and is left
                // to the memory check of each board.
                if (value.empty() || *end != '\0' || n < 1)
                    return usageError("--max-states takes a positive whole number");
                limits.maxStates = static_cast<std::size_t>(n);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short for this branch and is taken as a file name.
            return usageError("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (page && !links) return usageError("--page goes with --link");
    if (fromLink) {
        if (links || !files.empty()) return usageError("--from-link reads one link, alone");
        return printLevelOf(*fromLink);
    }
    if (files.empty()) return usageError("no level file given");
    if (links) return printLinks(files, page.value_or(""));

    bool allSolvable = true;
    if (table) std::cout << solver::SolveTableHeader() << "\n";
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string& file = files[n];
        // Declared outside the try because the search and the report below still need it.
        game::LevelFile level;
        try {
            level = solver::ReadLevelFile(file);
        } catch (const engine::ContentError& e) {
            allSolvable = false;
            // Rows are numbered by place in the whole list, so a level that fails keeps its number
            // and those after it do not shift.
            if (table)
                std::cout << "| " << n + 1 << " | " << file << " | unreadable: " << e.what()
                          << " | | | | | | | | |\n";
            else
                std::cout << solver::SolveErrorLine(file, e.what()) << "\n";
            continue;
        }
        const solver::Board board(level);
        // Asked for every board, since the bytes a position takes depend on the board: the same
        // limit can be fine for one level and refused for the next.
        const std::string tooBig = tooManyStates(limits.maxStates, board);
        if (!tooBig.empty()) {
            allSolvable = false;
            std::cerr << "brickloop-solve: " << file << ": " << tooBig << "\n";
            if (table)
                std::cout << "| " << n + 1 << " | " << file << " | refused: " << tooBig
                          << " | | | | | | | | |\n";
            else
                std::cout << solver::SolveErrorLine(file, tooBig) << "\n";
            continue;
        }
        // A steady clock, so that a change of the system time cannot bend the figure. It covers
        // the search alone, without reading the file or building the board.
        const auto begin = std::chrono::steady_clock::now();
        const solver::SolveResult result = solver::Solve(board, limits);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        // A search that hit its limit counts against the exit status whatever else it reports.
        if (!result.solvable || result.limitHit) allSolvable = false;
        // The time goes only into the JSON line, where -1 stands for no time asked for; a table
        // row is not given it.
        if (table)
            std::cout << solver::SolveTableRow(static_cast<int>(n + 1), file, level, result)
                      << "\n";
        else
            std::cout << solver::SolveReportLine(file, level, result, timed ? ms : -1.0) << "\n";
        // Shows each level's result before the next search starts, which may run for long, even
        // when stdout is a pipe or a file.
        std::cout.flush();
    }
    return allSolvable ? 0 : 1;
}
