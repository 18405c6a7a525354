#include "game/analytics/LocalPublisherAnalytics.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"

namespace game {

namespace {
void report(const nlohmann::ordered_json& line) {
    engine::Trace::Event("analytics", nlohmann::json::parse(line.dump()));
    const std::string path = LocalPublisherAnalytics::FilePath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line.dump() << '\n';
    out.flush();
    if (!out)
        engine::Log::Error("LocalPublisherAnalytics: cannot append to \"" + path +
                           "\": " + std::strerror(errno));
}
}  // namespace

std::string LocalPublisherAnalytics::FilePath() {
    return engine::Application::persistentDataPath() + "/" + kFileName;
}

void LocalPublisherAnalytics::LevelStarted(const std::string& level) {
    nlohmann::ordered_json line;
    line["report"] = "levelStarted";
    line["level"] = level;
    report(line);
}

void LocalPublisherAnalytics::LevelFinished(bool completed, float score, const std::string& level) {
    nlohmann::ordered_json line;
    line["report"] = "levelFinished";
    line["completed"] = completed;
    line["score"] = score;
    line["level"] = level;
    report(line);
}

}  // namespace game
