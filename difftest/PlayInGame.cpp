#include "difftest/PlayInGame.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ScriptedPlay.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"
#include "game/content/MainScene.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatus.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/tower/UpdateTopPosition.h"

namespace difftest {

namespace {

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
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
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
    ~TraceCapture() { engine::Trace::Close(); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// The game's scene "Main" with the finger that plays it, stepped a frame at a time.
struct Play {
    engine::Scene& scene;
    app::ScriptedPlay finger = app::ScriptedPlay::FromLetters("");

    void Frame() {
        finger.BeforeFrame(scene);
        scene.Frame(kFrame);
    }
    /// Frames until `done` holds; false if `seconds` of game time ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = scene.time().time + seconds;
        while (scene.time().time < end) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    game::GameStatus status() { return game::GameStatus::Of(scene); }
    // Found again whenever needed: the character can fall into the water and be gone.
    game::StopBallOnObstacle* move() {
        engine::GameObject* p = scene.FindWithTag(game::Tags::PLAYER);
        return p ? p->GetComponent<game::StopBallOnObstacle>() : nullptr;
    }
};

// The finger's tap on the menu; empty, or what went wrong.
std::string startLevel(Play& play) {
    if (!play.RunUntil([&] { return play.finger.started(); }, 5.0))
        return "the menu never took a tap";
    if (!play.RunUntil([&] { return play.status().state == game::GameState::Gameplay; }, 5.0))
        return "the level never started";
    return {};
}

// Each swipe as soon as the game reads one (a lower-case one: once the tower has settled too),
// or left out when none is read within a while.
void playSwipes(Play& play, const std::string& swipes, std::vector<bool>* taken,
                const std::vector<bool>* needed) {
    auto ready = [&](bool whenSettled) {
        const game::GameStatus s = play.status();
        return s.readsSwipe && (!whenSettled || s.towerSettled);
    };
    if (taken) taken->clear();
    for (size_t i = 0; i < swipes.size(); ++i) {
        const char letter = swipes[i];
        const double wait =
            !needed || i >= needed->size() || (*needed)[i] ? kSwipeWait : kSpareSwipeWait;
        const bool whenSettled = std::islower(static_cast<unsigned char>(letter)) != 0;
        const bool waited =
            ready(whenSettled) || play.RunUntil(
                                      [&] {
                                          return play.status().state != game::GameState::Gameplay ||
                                                 ready(whenSettled);
                                      },
                                      wait);
        const bool take = waited && play.status().readsSwipe;
        if (taken) taken->push_back(take);
        if (!take) continue;
        play.finger.Add(
            std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))));
        play.Frame();  // pressed
        play.Frame();  // released
    }
}

// Runs on until the level has ended and had time to change its mind (and, with the wall closed,
// to pour its balls), or until the character has stood still for a while.
void runToTheEnd(Play& play) {
    const double start = play.scene.time().time;
    double endedAt = -1.0, restingSince = -1.0;
    for (;;) {
        const double now = play.scene.time().time;
        const game::GameStatus s = play.status();
        const double pour = 0.25 * s.ballsTrapped + 2.0;
        if (now - start > kEndWithin + pour) break;
        if (s.over()) {
            if (endedAt < 0) endedAt = now;
            if (now - endedAt > kWatchEnd + (s.state == game::GameState::GameOverLose ? pour : 0.0))
                break;
        } else {
            endedAt = -1.0;
            game::StopBallOnObstacle* m = play.move();
            auto* ride = m ? m->GetComponent<game::UpdateTopPosition>() : nullptr;
            const bool resting = s.state == game::GameState::Gameplay && m && !m->cantMove &&
                                 ride && ride->enabled() && s.towerSettled && s.readsSwipe;
            if (!resting) {
                restingSince = -1.0;
            } else if (restingSince < 0) {
                restingSince = now;
            } else if (now - restingSince >= kAtRest) {
                break;
            }
        }
        play.Frame();
    }
}

// What the trace says happened: the states the level ended in, whether the wall closed, and the
// kind of the last slide.
struct Story {
    std::vector<std::string> ends;
    bool wallClosed = false;
    std::string lastSlide;
};

Story readTrace(const std::string& text) {
    Story story;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"event\":\"state\"") != std::string::npos) {
            const std::string to = nlohmann::json::parse(line).value("to", "");
            if ((to == "GameOverWin" || to == "GameOverLose") &&
                (story.ends.empty() || story.ends.back() != to))
                story.ends.push_back(to);
        } else if (line.find("\"event\":\"wallClosed\"") != std::string::npos) {
            story.wallClosed = true;
        } else if (line.find("\"event\":\"slide\"") != std::string::npos) {
            story.lastSlide = nlohmann::json::parse(line).value("kind", "");
        }
    }
    return story;
}

void addTrouble(Verdict& v, const std::string& what) {
    v.trouble += (v.trouble.empty() ? "" : "; ") + what;
}

// The outcome and what no outcome describes.
void judge(Verdict& v, const game::GameStatus& status, const Story& story) {
    const game::GameState s = status.state;
    v.outcome = s == game::GameState::GameOverWin    ? solver::Outcome::Won
                : s == game::GameState::GameOverLose ? solver::Outcome::Lost
                                                     : solver::Outcome::Playing;
    if (story.ends.size() > 1) {
        std::string told;
        for (const std::string& e : story.ends) told += (told.empty() ? "" : ", then ") + e;
        addTrouble(v, "the level ended more than once: " + told);
    }
    if (v.outcome == solver::Outcome::Lost && story.wallClosed)
        addTrouble(v, "the wall closed on a level that is lost");
    if (s != game::GameState::Gameplay && !status.over())
        addTrouble(v, std::string("the game is in ") + game::ToString(s));
    if (v.outcome == solver::Outcome::Playing &&
        (story.lastSlide == "closing" || story.lastSlide == "losing"))
        addTrouble(v, "the " + story.lastSlide + " slide never ended the level");
}

// The balls, the bricks, the character's cell and the wall's cells.
void describeBoard(Verdict& v, Play& play, const game::GameStatus& status,
                   const game::LevelFile& file) {
    v.balls = status.ballsTrapped;
    if (game::StopBallOnObstacle* m = play.move()) {
        v.bricks = status.bricksLeft;
        const float c = m->positionToMove.x - static_cast<float>(file.worldX(0));
        const float r = static_cast<float>(file.worldZ(0)) - m->positionToMove.z;
        if (c == static_cast<float>(static_cast<int>(c)) &&
            r == static_cast<float>(static_cast<int>(r)) &&
            file.inside(static_cast<int>(c), static_cast<int>(r))) {
            v.column = static_cast<int>(c);
            v.row = static_cast<int>(r);
        }
    }
    engine::GameObject* wall = play.scene.Find(game::ObjectNames::WALL_CONTAINER);
    if (!wall) return;
    for (const engine::Transform* piece : wall->transform().children()) {
        const engine::Vector3 p = piece->position();
        const int c = static_cast<int>(p.x) - file.worldX(0),
                  r = file.worldZ(0) - static_cast<int>(p.z);
        if (p.x != static_cast<float>(static_cast<int>(p.x)) ||
            p.z != static_cast<float>(static_cast<int>(p.z)) || !file.inside(c, r)) {
            if (v.outcome != solver::Outcome::Lost)
                addTrouble(v, "a wall piece off the cells at x " + std::to_string(p.x) + " z " +
                                  std::to_string(p.z));
            continue;
        }
        v.wall.push_back(r * file.width + c);
    }
    std::sort(v.wall.begin(), v.wall.end());
}

}  // namespace

Verdict PlayInGame(const std::string& levelText, const std::string& swipes,
                   std::vector<bool>* taken, const std::vector<bool>* needed) {
    const game::LevelFile file = game::LevelFile::Parse(levelText, "generated.txt");
    ScratchFolder data;
    TraceCapture trace;
    engine::Application::SetPersistentDataPath(data.path());
    engine::Random::InitState(1);
    engine::Scene scene("Main");
    game::BuildMainScene(scene);
    game::LevelsConfiguration::instance(scene)->AllLevels = {
        engine::Ref<engine::GameObject>(game::BuildLevelTemplate(scene, file))};
    game::GameManager::instance(scene)->Progress.Level = 0;

    Play play{scene};
    Verdict v;
    v.trouble = startLevel(play);
    if (!v.trouble.empty()) return v;
    playSwipes(play, swipes, taken, needed);
    runToTheEnd(play);
    const game::GameStatus status = play.status();
    judge(v, status, readTrace(trace.text()));
    describeBoard(v, play, status, file);
    return v;
}

}  // namespace difftest
