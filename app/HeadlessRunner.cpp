#include "app/HeadlessRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/LevelChoice.h"
#include "app/ScratchSaveFolder.h"
#include "app/ScriptedPlay.h"
#include "app/Session.h"
#include "app/StopSignal.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Scene.h"
#include "engine/input/Haptics.h"
#include "engine/io/Resources.h"
#include "engine/io/Trace.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/movement/InputManager.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/CloneBalls.h"
#include "game/sound/GameSounds.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames of sound a recording goes on for once the run is over.
constexpr int kRingOutFrames = 120;

const char* outcomeOf(game::GameState s) {
    if (s == game::GameState::GameOverWin) return "won";
    if (s == game::GameState::GameOverLose) return "lost";
    return "none";
}

}  // namespace

std::optional<nlohmann::json> PlayHeadless(
    const Options& options, std::string& error, int& exitCode,
    const std::function<void(const engine::Scene&)>& afterFrame) {
    exitCode = 0;
    std::optional<ScriptedPlay> script;
    if (options.swipes) {
        script = ScriptedPlay::Parse(*options.swipes, error);
        if (!script) {
            exitCode = 2;
            return std::nullopt;
        }
    }
    Options run = options;
    std::optional<ScratchSaveFolder> scratch;
    if (ScratchSaveFolder::Needed(run)) {
        scratch.emplace(run, "headless");
        if (!scratch->ok()) {
            error = scratch->error();
            exitCode = 1;
            return std::nullopt;
        }
    }
    const bool scripted = script.has_value() || options.autoplay || !options.level.empty();
    Session session(run);
    if (!session.ok()) {
        exitCode = 1;
        return std::nullopt;
    }
    engine::Scene& scene = session.scene();
    const bool playing = scripted;
    // No sound output: the cues go to the trace, and to a recording when one is asked for.
    auto device = std::make_unique<engine::HeadlessAudioDevice>();
    engine::HeadlessAudioDevice& audio = *device;
    if (!options.recordAudio.empty()) audio.StartRecording();
    game::GameSounds sounds(std::move(device), std::make_unique<engine::HeadlessHaptics>());

    std::optional<LevelChoice> level;
    if (playing) {
        level = ChooseLevel(options, scene, error);
        if (!level) {
            exitCode = 2;
            return std::nullopt;
        }
        if (options.autoplay) script = ScriptedPlay::FromLetters(level->solution);
        if (!script) script = ScriptedPlay::FromLetters("");
    }

    const long long frameLimit = options.frames.value_or(playing ? 1LL << 40 : 600);
    const double timeLimit = options.maxSeconds.value_or(playing ? 600.0 : 1e18);
    auto over = [&] {
        const game::GameState s = game::GameManager::instance()->GameState();
        return s == game::GameState::GameOverWin || s == game::GameState::GameOverLose;
    };
    for (long long frame = 0; frame < frameLimit && scene.time().time < timeLimit; ++frame) {
        if (StopSignal()) break;
        if (script) {
            if (script->done() && over()) break;
            script->BeforeFrame(scene);
        }
        scene.Frame(kFrame);
        sounds.Update(scene, kFrame);
        if (afterFrame) afterFrame(scene);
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
        if (options.autoplay) {
            summary["solution"] = script->swipes();
            summary["predictedBalls"] = level->predictedBalls;
        }
        engine::Trace::Event("summary", summary);
    }
    if (!session.Finish(error)) {
        exitCode = 1;
        return std::nullopt;
    }
    if (audio.recording()) {
        // The recording ends as a listener expects: the last sounds ring out, the music fades.
        sounds.mixer().SetOn(engine::AudioBus::Music, false);
        for (int i = 0; i < kRingOutFrames; ++i) sounds.mixer().Update(kFrame);
    }
    std::string why;
    if (audio.recording() && !engine::WavFile::Write(options.recordAudio, audio.recorded(),
                                                     audio.recordingRate(), &why)) {
        error = "cannot write the recording \"" + options.recordAudio + "\": " + why;
        exitCode = 1;
        return std::nullopt;
    }
    if (StopSignal()) exitCode = StoppedExitCode();
    return summary;
}

int RunHeadless(const Options& options) {
    std::string error;
    int exitCode = 0;
    const auto summary = PlayHeadless(options, error, exitCode);
    if (!summary) {
        if (!error.empty()) std::fprintf(stderr, "brickloop: %s\n", error.c_str());
        return exitCode;
    }
    std::printf("%s\n", engine::JsonLine(*summary).c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "brickloop: cannot write the summary: %s\n", std::strerror(errno));
        return 1;
    }
    return exitCode;
}

}  // namespace app
