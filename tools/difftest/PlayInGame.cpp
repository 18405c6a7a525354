/*
 * Plays a string of swipes on one level in the game's own scene and reports how it ended. The
 * scene is built around that level, started by a tap on the menu and fed the swipes as pointer
 * events, frame by frame, until the level ends or the character rests. The verdict joins the final
 * state and positions of the objects with the trace, which also keeps states that came and went on
 * the way. The manager, the level list, the trace, the data path and the random seed are shared by
 * the process, so runs must follow one another and not overlap.
 */
#include "tools/difftest/PlayInGame.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/EventSystem.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"
#include "game/content/MainScene.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/InputManager.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/CloneBalls.h"
#include "game/tower/TowerOfBricksManager.h"
#include "game/tower/UpdateTopPosition.h"

namespace tools {

namespace {

// Every step advances the scene by the same amount whatever the real time taken, so the waits
// below are scene time: 30 s is about 1800 frames.
constexpr double kFrame = 1.0 / 60.0;
// How long a swipe may wait for the reader (the tallest tower takes about 22 s to settle after a
// long slide; a swipe the level need not take waits less), how long a level that has ended is
// watched for a change of mind, and how long the character must stand still to count as at rest.
constexpr double kSwipeWait = 30.0;
constexpr double kSpareSwipeWait = 2.0;
constexpr double kWatchEnd = 2.5;
constexpr double kAtRest = 1.0;
// The longest a level may take to end after its last swipe, besides the balls' pour: the fall
// waits 0.15 s for every brick still carried, at most 99.
constexpr double kEndWithin = 30.0;

// The progress and the analytics of one run, in a folder of their own.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickloop-difftest-XXXXXX").string();
        // mkdtemp writes the folder's name over the X's, hence the writable string. When it fails,
        // path_ stays empty and the destructor has nothing to remove.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the first object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The trace, kept in memory for the length of one run.
class TraceCapture {
public:
    TraceCapture() { engine::Trace::Attach(&out_); }
    // Closes the trace before out_, the stream it was attached to, is destroyed. A copy would
    // close it too early, so copying is ruled out.
    ~TraceCapture() { engine::Trace::Close(); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

bool over(game::GameState s) {
    return s == game::GameState::GameOverWin || s == game::GameState::GameOverLose;
}

}  // namespace

// The case of a swipe's letter sets its timing: an upper case one goes out as soon as the reader
// takes the pointer, a lower case one also waits for the tower to settle. `taken` gets one flag
// for each swipe, in order. Without `needed`, or past its end, a swipe counts as needed and gets
// the long wait. When the menu or the level does not start, the verdict carries only the trouble.
Verdict PlayInGame(const std::string& levelText, const std::string& swipes,
                   std::vector<bool>* taken, const std::vector<bool>* needed) {
    const game::LevelFile file = game::LevelFile::Parse(levelText, "generated.txt");
    // Declared ahead of the scene so that they outlive it: locals go in reverse order, first the
    // scene, then the trace, then the folder.
    ScratchFolder data;
    TraceCapture trace;
    engine::Application::SetPersistentDataPath(data.path());
    // The same seed for each run, so that a run can be repeated.
    engine::Random::InitState(1);
    engine::Scene scene("Main");
    game::BuildMainScene(scene);
    // The list is replaced, not added to, so that level 0, chosen below, is the level under test.
    game::LevelsConfiguration::instance()->AllLevels = {
        engine::Ref<engine::GameObject>(game::BuildLevelTemplate(scene, file))};
    game::GameManager& manager = *game::GameManager::instance();
    manager.Progress.Level = 0;

    auto frame = [&] { scene.Frame(kFrame); };
    // Steps a frame before it first asks `done`, so a caller that may be ready already has to
    // check that itself. Returns false when the scene time runs out.
    auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        const double end = scene.time().time + seconds;
        while (scene.time().time < end) {
            frame();
            if (done()) return true;
        }
        return false;
    };
    engine::Input& input = scene.input();
    const float cx = static_cast<float>(input.screenWidth()) * 0.5f;
    const float cy = static_cast<float>(input.screenHeight()) * 0.5f;

    Verdict v;
    frame();
    auto* events = scene.FindObjectOfType<engine::EventSystem>();
    if (!events || !runUntil([&] { return events->ButtonAt({cx, cy}) != nullptr; }, 5.0)) {
        v.trouble = "the menu never took a tap";
        return v;
    }
    // Press and release fall in separate frames; the release is handled in the first frame that
    // runUntil steps.
    input.PointerDown(cx, cy);
    frame();
    input.PointerUp(cx, cy);
    if (!runUntil([&] { return manager.GameState() == game::GameState::Gameplay; }, 5.0)) {
        v.trouble = "the level never started";
        return v;
    }

    // Found again whenever needed: the character can fall into the water and be gone.
    auto player = [&] { return scene.FindWithTag(game::Tags::PLAYER); };
    auto move = [&]() -> game::StopBallOnObstacle* {
        engine::GameObject* p = player();
        return p ? p->GetComponent<game::StopBallOnObstacle>() : nullptr;
    };
    auto reader = [&]() -> game::InputManager* {
        engine::GameObject* r = scene.Find(game::ObjectNames::INPUT_READER);
        return r ? r->GetComponent<game::InputManager>() : nullptr;
    };
    auto reads = [&] {
        game::InputManager* r = reader();
        return r && r->ReadsPointer();
    };
    // The whole tower on its target, the top brick's last move done.
    auto settled = [&] {
        engine::GameObject* p = player();
        auto* tower = p ? p->GetComponent<game::TowerOfBricksManager>() : nullptr;
        game::StopBallOnObstacle* m = move();
        if (!tower || !m) return false;
        // Compares x and z exactly, with no tolerance, so a brick still on its way counts as
        // unsettled; height plays no part. A missing character or brick also means not settled,
        // while an empty tower passes.
        for (int i = 0; i < tower->size(); ++i) {
            engine::GameObject* brick = tower->Brick(i);
            if (!brick) return false;
            const engine::Vector3 p = brick->transform().position();
            if (p.x != m->positionToMove.x || p.z != m->positionToMove.z) return false;
        }
        return !tower->Top() || !scene.tweens().IsTweening(*tower->Top());
    };

    if (taken) taken->clear();
    for (size_t i = 0; i < swipes.size(); ++i) {
        const char letter = swipes[i];
        const double wait =
            !needed || i >= needed->size() || (*needed)[i] ? kSwipeWait : kSpareSwipeWait;
        const bool whenSettled = std::islower(static_cast<unsigned char>(letter)) != 0;
        // The first test steps no frame, so a swipe that can go now goes now. The wait also stops
        // when the game leaves Gameplay, to save sitting it out on a level that has ended.
        const bool ready = (reads() && (!whenSettled || settled())) ||
                           runUntil(
                               [&] {
                                   return manager.GameState() != game::GameState::Gameplay ||
                                          (reads() && (!whenSettled || settled()));
                               },
                               wait);
        // Asked again because the wait may have stopped for the end of the level and not for the
        // reader. A swipe not taken is skipped and the next one is still tried.
        const bool take = ready && reads();
        if (taken) taken->push_back(take);
        if (!take) continue;
        float dx = 0, dy = 0;
        // Any letter other than N, S and E goes west. An 'e', for example, waits for the tower and
        // then moves 100 to the right.
        switch (std::toupper(static_cast<unsigned char>(letter))) {
            case 'N':
                dy = 100;
                break;
            case 'S':
                dy = -100;
                break;
            case 'E':
                dx = 100;
                break;
            default:
                dx = -100;
                break;
        }
        input.PointerDown(cx, cy);
        frame();
        input.PointerUp(cx + dx, cy + dy);
        // Lets the scene handle the release before the next swipe asks whether the reader is free.
        frame();
    }

    // Run on until the level has ended and had time to change its mind (and, with the wall
    // closed, to pour its balls), or until the character has stood still for a while.
    auto* spotObject = scene.FindWithTag(game::Tags::CLONE_SPOT);
    auto* spot = spotObject ? spotObject->GetComponent<game::CloneBalls>() : nullptr;
    const double start = scene.time().time;
    double endedAt = -1.0, restingSince = -1.0;
    for (;;) {
        const double now = scene.time().time;
        // Worked out anew on each pass, as the number of balls may change while the level plays.
        // With 20 balls it is 0.25 * 20 + 2 = 7 s, which puts the deadline at 37 s.
        const double pour = spot ? 0.25 * spot->howManyBallsCanBeSpawn + 2.0 : 0.0;
        if (now - start > kEndWithin + pour) break;
        const game::GameState s = manager.GameState();
        if (over(s)) {
            // Keeps the time of the first end. A win that turns straight into a loss does not
            // restart the watch, but going back to a state that is no end does.
            if (endedAt < 0) endedAt = now;
            // Only a loss is watched for the pour as well: with 20 balls 9.5 s, against 2.5 s for
            // a win.
            if (now - endedAt > kWatchEnd + (s == game::GameState::GameOverLose ? pour : 0.0))
                break;
        } else {
            endedAt = -1.0;
            game::StopBallOnObstacle* m = move();
            engine::GameObject* p = player();
            auto* ride = p ? p->GetComponent<game::UpdateTopPosition>() : nullptr;
            // All of this must hold without a break for kAtRest; one frame that fails starts the
            // count again.
            const bool resting = s == game::GameState::Gameplay && m && !m->cantMove && ride &&
                                 ride->enabled() && settled() && reads();
            if (!resting) {
                restingSince = -1.0;
            } else if (restingSince < 0) {
                restingSince = now;
            } else if (now - restingSince >= kAtRest) {
                break;
            }
        }
        frame();
    }

    // What the trace says happened: the states the level ended in, whether the wall closed, and
    // the kind of the last slide.
    std::vector<std::string> ends;
    bool wallClosed = false;
    std::string lastSlide;
    std::istringstream lines(trace.text());
    for (std::string line; std::getline(lines, line);) {
        // The plain text search spares parsing every line, but it relies on the trace writing its
        // keys without a space after the colon.
        if (line.find("\"event\":\"state\"") != std::string::npos) {
            const std::string to = nlohmann::json::parse(line).value("to", "");
            // The same end reported twice in a row counts once, while win, lose, win gives three
            // entries and so a trouble.
            if ((to == "GameOverWin" || to == "GameOverLose") &&
                (ends.empty() || ends.back() != to))
                ends.push_back(to);
        } else if (line.find("\"event\":\"wallClosed\"") != std::string::npos) {
            wallClosed = true;
        } else if (line.find("\"event\":\"slide\"") != std::string::npos) {
            // Overwritten by each slide, so the last one remains.
            lastSlide = nlohmann::json::parse(line).value("kind", "");
        }
    }

    const game::GameState s = manager.GameState();
    v.outcome = s == game::GameState::GameOverWin    ? Outcome::Won
                : s == game::GameState::GameOverLose ? Outcome::Lost
                                                     : Outcome::Playing;
    auto addTrouble = [&](const std::string& what) {
        v.trouble += (v.trouble.empty() ? "" : "; ") + what;
    };
    if (ends.size() > 1) {
        std::string story;
        for (const std::string& e : ends) story += (story.empty() ? "" : ", then ") + e;
        addTrouble("the level ended more than once: " + story);
    }
    if (v.outcome == Outcome::Lost && wallClosed)
        addTrouble("the wall closed on a level that is lost");
    if (s != game::GameState::Gameplay && !over(s))
        addTrouble(std::string("the game is in ") + game::ToString(s));
    if (v.outcome == Outcome::Playing && (lastSlide == "closing" || lastSlide == "losing"))
        addTrouble("the " + lastSlide + " slide never ended the level");

    if (spot) v.balls = spot->howManyBallsCanBeSpawn;
    if (game::StopBallOnObstacle* m = move()) {
        v.bricks = m->brickCounter;
        // Columns grow with x and rows grow as z falls. With worldX(0) at -3 and worldZ(0) at 4, a
        // target at x 2, z 1 is column 5, row 3. A target between cells or off the map fails the
        // test below and leaves the verdict's column and row as they were.
        const float c = m->positionToMove.x - static_cast<float>(file.worldX(0));
        const float r = static_cast<float>(file.worldZ(0)) - m->positionToMove.z;
        if (c == static_cast<float>(static_cast<int>(c)) &&
            r == static_cast<float>(static_cast<int>(r)) &&
            file.inside(static_cast<int>(c), static_cast<int>(r))) {
            v.column = static_cast<int>(c);
            v.row = static_cast<int>(r);
        }
    }
    if (engine::GameObject* wall = scene.Find(game::ObjectNames::WALL_CONTAINER)) {
        for (const engine::Transform* piece : wall->transform().children()) {
            const engine::Vector3 p = piece->position();
            // The cast cuts off any fraction, so a piece at x 2.5 would pass for one at 2; the
            // comparison with the uncut position below catches it.
            const int c = static_cast<int>(p.x) - file.worldX(0),
                      r = file.worldZ(0) - static_cast<int>(p.z);
            if (p.x != static_cast<float>(static_cast<int>(p.x)) ||
                p.z != static_cast<float>(static_cast<int>(p.z)) || !file.inside(c, r)) {
                // On a lost level a stray piece is left out without a word; otherwise it is a
                // trouble.
                if (v.outcome != Outcome::Lost)
                    addTrouble("a wall piece off the cells at x " + std::to_string(p.x) + " z " +
                               std::to_string(p.z));
                continue;
            }
            // Cells are numbered row by row: on a map 7 wide, row 2, column 3 is 17.
            v.wall.push_back(r * file.width + c);
        }
        // Sorted so that the list does not depend on the order in which the pieces hang in their
        // container.
        std::sort(v.wall.begin(), v.wall.end());
    }
    return v;
}

}  // namespace tools
