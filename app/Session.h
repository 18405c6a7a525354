#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace app {

/// What every run mode sets up the same way: the data folder, the random seed, the trace (with
/// the log mirrored into it), and the scene "Main".
class Session {
public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return ok_; }
    engine::Scene& scene() { return *scene_; }
    /// Tells the game the application quits (it saves its progress).
    void Quit();
    /// Quits, then closes the trace. False, with `error`, when the trace could not be written
    /// whole: the run then failed.
    bool Finish(std::string& error);

private:
    bool ok_ = false;
    bool quit_ = false;
    engine::Log::SinkId traceSink_ = 0;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace app
