#pragma once

#include <cstdint>
#include <string>

#include "game/analytics/PublisherAnalytics.h"

namespace game {

/// The publisher client the game ships with: every report becomes a JSON line appended to
/// "analytics.jsonl" in the data folder and an "analytics" event of the trace.
///     {"report":"levelStarted","level":"0"}
///     {"report":"levelFinished","completed":true,"score":1.0,"level":"1"}
/// A file that cannot be written is logged as an error; the game goes on. The file never grows
/// past kMaxFileBytes: the report that would take it past moves it to "analytics.jsonl.1" (the
/// one there before goes) and starts a new one, so the reports never take the room a save needs.
class LocalPublisherAnalytics final : public PublisherAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    /// About 3,500 reports, the last 1,700 levels or so.
    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

    void LevelStarted(const std::string& level) override;
    void LevelFinished(bool completed, float score, const std::string& level) override;

    /// The file of the current data folder.
    static std::string FilePath();
};

}  // namespace game
