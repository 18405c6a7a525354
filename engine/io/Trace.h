#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

/// The JSON-lines trace every run mode can write: one object per line with the frame, the game
/// time, the event name and its fields, e.g.
///   {"frame":42,"time":0.7,"event":"slide","kind":"ordinary","dir":"West",...}
class Trace {
public:
    /// Starts writing to a file (true on success; else `error` says why). An empty path stops
    /// tracing.
    static bool Open(const std::string& path, std::string* error = nullptr);
    /// Writes to a stream the caller keeps alive (tests use a stringstream).
    static void Attach(std::ostream* out);
    /// Stops tracing. False, with `error`, when any part of the trace could not be written (a
    /// full disk): a trace cut short is a failure of the run, not a quiet success.
    static bool Close(std::string* error = nullptr);
    static bool enabled();

    /// One event; `fields` must be a JSON object (or null for none).
    static void Event(const std::string& name, nlohmann::json fields = nullptr);
};

}  // namespace engine
