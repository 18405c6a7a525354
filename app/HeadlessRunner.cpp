#include "app/HeadlessRunner.h"

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/LevelChoice.h"
#include "app/Session.h"
#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/movement/InputManager.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/CloneBalls.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A swipe as a finger makes it: 100 pixels in the direction, screen y up.
engine::Vector3 swipeVector(char d) {
    switch (d) {
        case 'N':
            return {0, 100, 0};
        case 'S':
            return {0, -100, 0};
        case 'E':
            return {100, 0, 0};
        default:
            return {-100, 0, 0};
    }
}

bool parseSwipes(const std::string& text, std::string& out, std::string& error) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word.size() != 1 || std::string("NESW").find(word[0]) == std::string::npos) {
            error = "--swipes takes directions N, E, S, W separated by spaces, not \"" + word + "\"";
            return false;
        }
        out.push_back(word[0]);
    }
    return true;
}

const char* outcomeOf(game::GameState s) {
    if (s == game::GameState::GameOverWin) return "won";
    if (s == game::GameState::GameOverLose) return "lost";
    return "none";
}

}  // namespace

int RunHeadless(const Options& options) {
    std::string swipes, error;
    if (options.swipes && !parseSwipes(*options.swipes, swipes, error)) {
        std::fprintf(stderr, "brickloop: %s\n", error.c_str());
        return 2;
    }
    Session session(options);
    if (!session.ok()) return 1;
    engine::Scene& scene = session.scene();
    const bool playing = options.swipes.has_value() || options.autoplay || !options.level.empty();

    std::optional<LevelChoice> level;
    if (playing) {
        level = ChooseLevel(options, scene, error);
        if (!level) {
            std::fprintf(stderr, "brickloop: %s\n", error.c_str());
            return 2;
        }
        if (options.autoplay) swipes = level->solution;
    }

    const long long frameLimit = options.frames.value_or(playing ? 1LL << 40 : 600);
    const double timeLimit = options.maxSeconds.value_or(playing ? 600.0 : 1e18);
    auto over = [&] {
        const game::GameState s = game::GameManager::instance()->GameState();
        return s == game::GameState::GameOverWin || s == game::GameState::GameOverLose;
    };

    const engine::Vector3 centre{static_cast<float>(scene.input().screenWidth()) * 0.5f,
                                 static_cast<float>(scene.input().screenHeight()) * 0.5f, 0};
    size_t next = 0;
    bool tapped = false;
    int tapFrames = 0;
    for (long long frame = 0; frame < frameLimit && scene.time().time < timeLimit; ++frame) {
        if (playing) {
            game::GameManager* gm = game::GameManager::instance();
            if (!tapped && gm->GameState() == game::GameState::Menu && ++tapFrames > 1) {
                // A tap on the menu starts the level.
                scene.input().PointerDown(centre.x, centre.y);
                scene.input().PointerUp(centre.x, centre.y);
                tapped = true;
            } else if (next < swipes.size()) {
                engine::GameObject* reader = scene.Find("InputReader");
                auto* input = reader ? reader->GetComponent<game::InputManager>() : nullptr;
                if (input && input->ReadsPointer()) {
                    const engine::Vector3 v = swipeVector(swipes[next++]);
                    scene.input().PointerDown(centre.x, centre.y);
                    scene.input().PointerUp(centre.x + v.x, centre.y + v.y);
                }
            }
            if (tapped && over() && next >= swipes.size()) {
                scene.Frame(kFrame);
                break;
            }
        }
        scene.Frame(kFrame);
    }

    nlohmann::json summary = {{"frames", scene.time().frameCount}, {"gameSeconds", scene.time().time}};
    if (playing) {
        game::GameManager* gm = game::GameManager::instance();
        summary["outcome"] = outcomeOf(gm->GameState());
        summary["level"] = level->number;
        summary["title"] = level->title;
        engine::GameObject* spot = scene.FindWithTag(game::Tags::CLONE_SPOT);
        auto* balls = spot ? spot->GetComponent<game::CloneBalls>() : nullptr;
        summary["ballsTrapped"] = balls ? balls->howManyBallsCanBeSpawn : 0;
        summary["ballsSpawned"] = balls ? balls->howManyBallsSpawned : 0;
        engine::GameObject* player = scene.FindWithTag(game::Tags::PLAYER);
        auto* move = player ? player->GetComponent<game::StopBallOnObstacle>() : nullptr;
        summary["bricksLeft"] = move ? move->brickCounter : 0;
        summary["slides"] = move ? move->slidesPlanned() : 0;
        engine::Trace::Event("summary", summary);
    }
    session.Quit();
    std::printf("%s\n", summary.dump().c_str());
    return 0;
}

}  // namespace app
