/*
 * Settles which level a run plays and points the scene at it. ChooseLevel tells a level number
 * from a file path, then sets the saved progress or replaces the level list so that the game
 * starts there. For autoplay it also runs the solver on the same level file. The scene must be
 * built already, since its GameManager and LevelsConfiguration are changed in place.
 */
#include "app/LevelChoice.h"

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/io/FileSystem.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "solver/Solver.h"

namespace app {

namespace {

// A level number as a person types it, sign and all; a file named like one is given as ./5.
bool isNumber(const std::string& s) {
    // A sign alone is no number: for "-" digits is 1, and the size of 1 does not exceed it.
    const size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    return s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string::npos;
}

// The number, or 0 (out of range as well) when it is too long for one.
int levelNumber(const std::string& s) {
    const bool negative = s[0] == '-';
    const std::string digits = s.substr(negative || s[0] == '+' ? 1 : 0);
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    // Up to nine significant digits, at most 999999999, fit an int, so stoi cannot overflow.
    // Leading zeros do not count: "-007" gives -7. Longer numbers become 0 or -1, which the range
    // check in ChooseLevel refuses.
    if (digits.size() - first > 9) return negative ? -1 : 0;
    const int n = std::stoi(digits.substr(first));
    return negative ? -n : n;
}

}  // namespace

std::optional<LevelChoice> ChooseLevel(const Options& options, engine::Scene& scene,
                                       std::string& error) {
    game::GameManager* manager = game::GameManager::instance(scene);
    game::LevelsConfiguration* levels = game::LevelsConfiguration::instance(scene);
    const int count = static_cast<int>(levels->AllLevels.size());
    LevelChoice choice;
    game::LevelFile file;

    try {
        if (options.level.empty() || isNumber(options.level)) {
            // Has to come first, because the saved level is taken modulo count below.
            if (count == 0) {
                error = (levels->assetPath.empty() ? "LevelsConfiguration" : levels->assetPath) +
                        ": \"AllLevels\" lists no level; the game needs one";
                return std::nullopt;
            }
            // Saved progress counts from 0 and wraps around: with 10 levels, a saved 12 gives 12 %
            // 10 + 1, level 3.
            const int n = options.level.empty() ? manager->Progress.Level % count + 1
                                                : levelNumber(options.level);
            if (n < 1 || n > count) {
                error = "--level " + options.level + ": the level list has levels 1 to " +
                        std::to_string(count);
                return std::nullopt;
            }
            manager->Progress.Level = n - 1;
            choice.number = n;
            // The index is checked against levelFiles separately, since n was only checked against
            // AllLevels; without an entry, file keeps its defaults.
            if (static_cast<size_t>(n - 1) < levels->levelFiles.size())
                file = game::LevelFile::Load(levels->levelFiles[static_cast<size_t>(n - 1)]);
        } else {
            std::string why;
            auto text = engine::FileSystem::Get().ReadAll(options.level, &why);
            if (!text) {
                error = "--level " + options.level + ": " + why;
                return std::nullopt;
            }
            file = game::LevelFile::Parse(*text, options.level);
            // The list shrinks to this one level and progress goes to index 0, so the two agree.
            levels->AllLevels = {
                engine::Ref<engine::GameObject>(game::BuildLevelTemplate(scene, file))};
            manager->Progress.Level = 0;
            choice.fromList = false;
        }
    } catch (const engine::ContentError& e) {
        error = e.what();
        return std::nullopt;
    }
    choice.title = file.title;
    choice.width = file.width;
    choice.height = file.height;
    if (options.autoplay) {
        solver::SolveLimits limits;
        limits.exploreAll = false;
        const solver::SolveResult result = solver::Solve(file, limits);
        if (!result.solvable) {
            error = file.name + (result.limitHit ? ": the solver gave up before finding a solution"
                                                 : ": the solver finds no winning sequence");
            return std::nullopt;
        }
        // One letter for each swipe, the form PlayHeadless passes to ScriptedPlay::FromLetters.
        for (solver::Swipe s : result.swipes) choice.solution.push_back(solver::SwipeLetter(s));
        choice.predictedBalls = result.ballsTrapped;
    }
    return choice;
}

}  // namespace app
