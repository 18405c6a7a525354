/*
 * Plays the game without a window in fixed steps and sums the run up as JSON. PlayHeadless
 * prepares the script, save folder, session and sound, picks the level and calls runFrames, which
 * lets the script act before each step. Afterwards it fills the summary, finishes the session and
 * writes the recording if one was asked for; RunHeadless prints the result. Exit code 2 marks
 * refused swipes or a refused level choice, 1 the other failures.
 */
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
#include "game/core/GameStatus.h"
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

// Frames at 60 a second until a limit is reached, a stop signal comes, or the script is played
// out and the level is over.
void runFrames(engine::Scene& scene, std::optional<ScriptedPlay>& script, const Options& options,
               bool playing, const std::function<void(const engine::Scene&)>& afterFrame) {
    // A level being played is bounded by time: the default of 2^40 frames is out of reach, so the
    // run ends at 600 game seconds, about 36000 frames, even with a larger --frames, unless
    // --max-seconds is given. Without a level the default is 600 frames, or 10 seconds.
    const long long frameLimit = options.frames.value_or(playing ? 1LL << 40 : 600);
    const double timeLimit = options.maxSeconds.value_or(playing ? 600.0 : 1e18);
    for (long long frame = 0; frame < frameLimit && scene.time().time < timeLimit; ++frame) {
        if (StopSignal()) break;
        if (script) {
            // A finished script alone does not end the run: the last swipe may still be playing
            // out, so frames go on until the level is over or a limit is reached.
            if (script->done() && game::GameStatus::Over(game::GameStatus::StateOf(scene))) break;
            script->BeforeFrame(scene);
            // Checked before the step, so a failed script ends the loop without running that
            // frame; PlayHeadless turns the failure into its error.
            if (!script->failure().empty()) break;
        }
        scene.Frame(kFrame);
        if (afterFrame) afterFrame(scene);
    }
}

// What the summary says of a level played; the trace gets it too.
void addPlayedLevel(nlohmann::json& summary, engine::Scene& scene, const LevelChoice& level,
                    const ScriptedPlay& script, bool autoplay) {
    const game::GameStatus status = game::GameStatus::Of(scene);
    summary["outcome"] = outcomeOf(status.state);
    // The level played last: a script may have gone on to others through the screens.
    summary["level"] = level.fromList ? status.playedLevel + 1 : level.number;
    summary["title"] = status.title.empty() ? level.title : status.title;
    summary["ballsTrapped"] = status.ballsTrapped;
    summary["ballsSpawned"] = status.ballsSpawned;
    summary["bricksLeft"] = status.bricksLeft;
    summary["slides"] = status.slides;
    if (status.state == game::GameState::GameOverWin) {
        summary["stars"] = status.stars;
        summary["par"] = status.par;
    }
    if (status.state == game::GameState::GameOverLose) summary["loss"] = ToString(status.loss);
    if (autoplay) {
        summary["solution"] = script.swipes();
        summary["predictedBalls"] = level.predictedBalls;
    }
    engine::Trace::Event("summary", summary);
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
    // Declared before the session and so destroyed after it, which keeps the folder object alive
    // as long as the session.
    std::optional<ScratchSaveFolder> scratch;
    if (ScratchSaveFolder::Needed(run)) {
        scratch.emplace(run, "headless");
        if (!scratch->ok()) {
            error = scratch->error();
            exitCode = 1;
            return std::nullopt;
        }
    }
    const bool playing = script.has_value() || options.autoplay || !options.level.empty();
    Session session(run);
    // No error text is set here, which is why RunHeadless prints the message only when it is not
    // empty.
    if (!session.ok()) {
        exitCode = 1;
        return std::nullopt;
    }
    engine::Scene& scene = session.scene();
    // No sound output: the cues go to the trace, and to a recording when one is asked for.
    auto device = std::make_unique<engine::HeadlessAudioDevice>();
    // Ownership moves to sounds below. This reference starts and later reads the recording, so the
    // device has to live until the file is written.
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
        // Without swipes or autoplay an empty script is still needed, since addPlayedLevel is
        // handed *script for every level played.
        if (!script) script = ScriptedPlay::FromLetters("");
    }
    runFrames(scene, script, options, playing, [&](const engine::Scene& played) {
        sounds.Update(scene, kFrame);
        if (afterFrame) afterFrame(played);
    });
    if (script && !script->failure().empty()) {
        error = "--swipes " + script->failure();
        exitCode = 1;
        return std::nullopt;
    }

    nlohmann::json summary = {{"frames", scene.time().frameCount},
                              {"gameSeconds", scene.time().time}};
    if (playing) addPlayedLevel(summary, scene, *level, *script, options.autoplay);
    // Comes after addPlayedLevel, which still sends an event to the trace. A failure here discards
    // the summary.
    if (!session.Finish(error)) {
        exitCode = 1;
        return std::nullopt;
    }
    if (audio.recording()) {
        // The recording ends as a listener expects: the last sounds ring out, the music fades.
        sounds.mixer().SetOn(engine::AudioBus::Music, false);
        // 120 updates of 1/60 s add two seconds of sound. Only the mixer moves on, so the times
        // already in the summary still hold.
        for (int i = 0; i < kRingOutFrames; ++i) sounds.mixer().Update(kFrame);
    }
    std::string why;
    if (audio.recording() && !engine::WavFile::Write(options.recordAudio, audio.recorded(),
                                                     audio.recordingRate(), &why)) {
        error = "cannot write the recording \"" + options.recordAudio + "\": " + why;
        exitCode = 1;
        return std::nullopt;
    }
    // A run stopped by a signal still returns its summary; the exit code tells it from a full one.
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
    // printf may do no more than fill a buffer, so a full disk can show up first at the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "brickloop: cannot write the summary: %s\n", std::strerror(errno));
        return 1;
    }
    return exitCode;
}

}  // namespace app
