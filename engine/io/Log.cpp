/*
 * Sends each message first to stderr, if the console is enabled and the level reaches its
 * threshold, and then to the registered sinks. Sinks and console settings share one process-wide
 * registry. LogCapture is such a sink, tied to the lifetime of an object.
 */
#include "engine/io/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Errors.h"

namespace engine {

namespace {
struct Registry {
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    Log::SinkId next = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& message) {
    Registry& r = registry();
    // The threshold relies on the enum's order and holds back console lines only; sinks get every
    // level.
    if (r.consoleEnabled && level >= r.consoleLevel) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level), message.c_str());
    }
    // A sink may add or remove sinks; work on a copy.
    const auto sinks = r.sinks;
    // A sink removed during this loop still gets the current message; one added waits for the
    // next.
    for (const auto& [id, sink] : sinks) sink(level, message);
}

Log::SinkId Log::AddSink(Sink sink) {
    Registry& r = registry();
    r.sinks.emplace_back(r.next, std::move(sink));
    // Ids are not reused, so removing an old one cannot hit a newer sink.
    return r.next++;
}

void Log::RemoveSink(SinkId id) {
    auto& s = registry().sinks;
    s.erase(std::remove_if(s.begin(), s.end(), [&](const auto& p) { return p.first == id; }),
            s.end());
}

void Log::SetConsoleLevel(LogLevel level) {
    registry().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
    registry().consoleEnabled = enabled;
}

// The sink keeps this object's address, hence the deleted copying and the removal in the
// destructor.
LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel l, const std::string& t) {
          lines_.push_back({l, t});
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::contains(LogLevel level, const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

int LogCapture::count(const std::string& text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

// Does not return: the message is logged before the throw, so it is recorded even if the exception
// is caught.
void Fail(const std::string& message) {
    Log::Error(message);
    throw ProgrammingError(message);
}

}  // namespace engine
