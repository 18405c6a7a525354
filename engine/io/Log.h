#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
const char* ToString(LogLevel level);

/// Diagnostic log on three levels. Every line goes to every sink; the front end adds its own
/// (the console, the trace), tests add a LogCapture.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    using SinkId = unsigned long long;

    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, const std::string& message);

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    /// The console sink's threshold (stderr); Info by default.
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

/// Collects the log lines written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(const std::string& text) const;
    bool contains(LogLevel level, const std::string& text) const;
    /// Number of lines with exactly this text.
    int count(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::SinkId id_;
};

}  // namespace engine
