#include "difftest/DiffCase.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/io/Resources.h"
#include "game/content/LevelFile.h"
#include "solver/GridGame.h"
#include "solver/LevelFiles.h"
#include "solver/Rng.h"

namespace difftest {

using solver::Rng;

namespace {

// Small maps most of the time (they are cheap and every rule shows on them), now and then one up
// to the largest the format allows.
int side(Rng& rng) {
    const int size = rng.below(100);
    if (size < 70) return rng.between(1, 9);
    if (size < 93) return rng.between(5, 20);
    return rng.between(20, game::LevelFile::kMaxSide);
}

std::string randomLevel(Rng& rng) {
    // The inside, then now and then a fence of obstacles round it (with gaps) and a margin of
    // void round that, as the shipped levels have; without either the floor reaches the edge.
    const bool fence = rng.percent(45), margin = rng.percent(45);
    const int rings = (fence ? 1 : 0) + (margin ? 1 : 0);
    const int width = std::max(1, side(rng) - 2 * rings),
              height = std::max(1, side(rng) - 2 * rings);
    const int holes = rng.percent(40) ? 0 : rng.between(2, 20);
    const int obstacles = rng.percent(20) ? 0 : rng.between(3, 25);
    const int pieces = rng.percent(50) ? 0 : rng.between(1, 10);
    const int gaps = rng.between(0, 15);
    std::vector<std::string> rows(static_cast<size_t>(height),
                                  std::string(static_cast<size_t>(width), '.'));
    std::vector<std::pair<int, int>> floor;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            char& cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const int roll = rng.below(100);
            if (roll < holes)
                cell = '~';
            else if (roll < holes + obstacles)
                cell = '#';
            else if (roll < holes + obstacles + pieces)
                cell = 'W';
            else
                floor.emplace_back(c, r);
        }
    if (floor.empty()) floor.emplace_back(width / 2, height / 2);
    const auto [sc, sr] = floor[static_cast<size_t>(rng.below(static_cast<int>(floor.size())))];
    rows[static_cast<size_t>(sr)][static_cast<size_t>(sc)] = 'S';
    auto ring = [&](char wall, int gapPercent) {
        const size_t w = rows[0].size() + 2;
        std::vector<std::string> framed{std::string(w, wall)};
        for (const std::string& row : rows) framed.push_back(wall + row + wall);
        framed.emplace_back(w, wall);
        for (size_t r = 0; r < framed.size(); ++r)
            for (size_t c = 0; c < w; ++c)
                if ((r == 0 || c == 0 || r + 1 == framed.size() || c + 1 == w) &&
                    rng.percent(gapPercent))
                    framed[r][c] = '.';
        rows = std::move(framed);
    };
    if (fence) ring('#', gaps);
    if (margin) ring('~', 0);
    const int mapWidth = static_cast<int>(rows[0].size()),
              mapHeight = static_cast<int>(rows.size());

    // Short of bricks, about what a loop round the map needs, or anything the format allows.
    const int kind = rng.below(100);
    int bricks;
    if (kind < 35)
        bricks = rng.between(1, 6);
    else if (kind < 80)
        bricks = std::min(game::LevelFile::kMaxBricks,
                          rng.between(mapWidth + mapHeight, 2 * (mapWidth + mapHeight) + 4));
    else
        bricks = rng.between(game::LevelFile::kMinBricks, game::LevelFile::kMaxBricks);

    std::string text = "title generated\nbricks " + std::to_string(bricks) + "\nmap\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// The swipes: mostly slides that keep the level going, with undos, bumps into a neighbouring
// obstacle and slides that end the level mixed in, and a swipe or two after the end.
std::string randomSwipes(const solver::Board& board, Rng& rng) {
    solver::GridGame game(board);
    const int length = rng.between(1, 14);
    std::string swipes;
    int after = -1;  // swipes still to come once the level has ended
    while (static_cast<int>(swipes.size()) < length && after != 0) {
        std::vector<solver::Swipe> goesOn, undo, bump, wins, shortClosings, ends;
        for (solver::Swipe s : solver::kAllSwipes) {
            const solver::SlidePlan plan = board.Plan(game.walls(), game.position(), s);
            if (plan.kind == solver::SlideKind::Undo) {
                (game.undoableSlides() > 0 ? undo : bump).push_back(s);
            } else if (plan.kind == solver::SlideKind::Ordinary && plan.length == 0) {
                bump.push_back(s);
            } else {
                const solver::Outcome o = solver::GridGame::Judge(plan, game.bricksLeft());
                if (o == solver::Outcome::Playing)
                    goesOn.push_back(s);
                else if (o == solver::Outcome::Won)
                    wins.push_back(s);
                else
                    (plan.kind == solver::SlideKind::Closing ? shortClosings : ends).push_back(s);
            }
        }
        // Shares in a hundred; what is left (5) and an empty choice pick any swipe at all.
        const std::vector<solver::Swipe>* from = nullptr;
        if (game.outcome() == solver::Outcome::Playing) {
            int pick = rng.below(100);
            for (const auto& [share, list] :
                 {std::pair{10, &undo}, std::pair{6, &bump}, std::pair{18, &wins},
                  std::pair{10, &shortClosings}, std::pair{5, &ends}, std::pair{46, &goesOn}}) {
                if (pick < share) {
                    from = list;
                    break;
                }
                pick -= share;
            }
            if (from && from->empty()) from = goesOn.empty() ? nullptr : &goesOn;
        }
        const solver::Swipe s =
            from ? (*from)[static_cast<size_t>(rng.below(static_cast<int>(from->size())))]
                 : solver::kAllSwipes[rng.below(4)];
        const char letter = solver::SwipeLetter(s);
        swipes += rng.percent(80) ? letter : static_cast<char>(std::tolower(letter));
        game.Play(s);
        if (after > 0) --after;
        if (after < 0 && game.outcome() != solver::Outcome::Playing) after = rng.below(3);
    }
    return swipes;
}

}  // namespace

std::string DiffCase::swipesText() const {
    std::string text;
    for (char c : swipes) {
        if (!text.empty()) text += ' ';
        text += c;
    }
    return text;
}

DiffCase DiffCase::Random(std::uint64_t seed, const std::vector<std::string>& shippedLevels) {
    Rng rng(seed);
    if (!shippedLevels.empty() && rng.percent(25))
        return RandomOn(
            shippedLevels[static_cast<size_t>(rng.below(static_cast<int>(shippedLevels.size())))],
            rng.next());
    return RandomOn(randomLevel(rng), rng.next());
}

DiffCase DiffCase::RandomOn(const std::string& level, std::uint64_t seed) {
    Rng rng(seed);
    const solver::Board board(game::LevelFile::Parse(level, "generated.txt"));
    return {level, randomSwipes(board, rng)};
}

std::vector<std::string> DiffCase::ShippedLevels() {
    std::vector<std::string> texts;
    for (const std::string& path :
         solver::ReadLevelList(engine::Resources::root() + "/_Configuration/Levels.json")) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) throw engine::ContentError(path + ": cannot be read");
        texts.push_back(text.str());
    }
    return texts;
}

}  // namespace difftest
