/*
 * Sets up process-wide state and then the scene; each early return leaves ok_ false. The data path
 * and the seed are set before the scene is built, and the trace is opened before the log sink that
 * writes to it.
 */
#include "app/Session.h"

#include <cstdio>

#include "app/SolverAdvisor.h"
#include "engine/core/Errors.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "game/content/MainScene.h"

namespace app {

Session::Session(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    // Without a seed the generator starts from 1, so runs do not differ by their seed.
    engine::Random::InitState(options.seed.value_or(1));
    std::string error;
    if (!options.trace.empty() && !engine::Trace::Open(options.trace, &error)) {
        std::fprintf(stderr, "brickloop: %s\n", error.c_str());
        return;
    }
    traceSink_ = engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
        engine::Trace::Event("log", {{"level", engine::ToString(level)}, {"text", text}});
    });
    SolverAdvisor::InstallForTheGame();
    scene_ = std::make_unique<engine::Scene>("Main");
    try {
        game::BuildMainScene(*scene_);
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "brickloop: %s\n", e.what());
        return;
    }
    ok_ = true;
}

void Session::Quit() {
    // Finish and the destructor both come here; quit_ lets the game hear of it once.
    if (quit_ || !scene_) return;
    quit_ = true;
    scene_->NotifyApplicationQuit();
}

bool Session::Finish(std::string& error) {
    Quit();
    return engine::Trace::Close(&error);
}

Session::~Session() {
    Quit();
    // The scene goes while the log sink is still installed.
    scene_.reset();
    if (traceSink_) engine::Log::RemoveSink(traceSink_);
    engine::Trace::Close();
}

}  // namespace app
