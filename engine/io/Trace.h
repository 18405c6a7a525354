#pragma once

#include <functional>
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
    /// True while the trace is written or heard: callers build an event's fields only then.
    static bool enabled();

    /// Something that hears every event as it is traced, whether or not a file is written: the
    /// game's sound follows what the game reports this way. Listeners are kept over Open and
    /// Close.
    using Listener = std::function<void(const std::string& name, const nlohmann::json& fields)>;
    using ListenerId = unsigned long long;
    static ListenerId Listen(Listener listener);
    static void Unlisten(ListenerId id);

    /// One event; `fields` must be a JSON object (or null for none).
    static void Event(const std::string& name, nlohmann::json fields = nullptr);
};

}  // namespace engine
