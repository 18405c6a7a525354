/*
 * Turns each level report into one JSON object and passes it to a single helper, which sends it to
 * the trace first and then appends it as a line to the file in the data folder. A report that
 * cannot be written to disk has therefore already gone to the trace. Nothing is kept between
 * reports: path and size are looked up afresh for each one.
 */
#include "game/analytics/LocalPublisherAnalytics.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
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
    const std::string text = line.dump() + '\n';
    std::error_code ec;
    // The first report finds no file: ec is set, the size test is skipped and the append creates
    // it.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size + text.size() > LocalPublisherAnalytics::kMaxFileBytes) {
        std::filesystem::rename(path, path + ".1", ec);
        if (ec) {
            // Past its size the file takes nothing more: the room may be the next save's.
            engine::Log::Error("LocalPublisherAnalytics: cannot move \"" + path +
                               "\" aside: " + ec.message());
            return;
        }
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text;
    // Flushing before the test makes a failed write show up here, not unseen when the stream
    // closes.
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
