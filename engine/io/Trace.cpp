/*
 * Sends each traced event to the registered listeners and, when an output is set, writes it there
 * as a line of JSON. Open() or Attach() picks the output, Event() calls the listeners first and
 * then writes, and Close() flushes, reports the first failed write and clears the output. The
 * output and the listeners live in two separate function-local statics, which is why closing a
 * trace leaves the listeners registered.
 */
#include "engine/io/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<std::ofstream> file;
    // Null when nothing is written. After Open() it points at the stream owned by `file`; after
    // Attach() it is the caller's and `file` stays null.
    std::ostream* out = nullptr;
    std::string path;   // the file's, for the message of a failure
    std::string error;  // the first write that failed
};
State& state() {
    static State s;
    return s;
}

struct Listeners {
    std::vector<std::pair<Trace::ListenerId, Trace::Listener>> all;
    // Incremented before use, so the first id is 1 and a removed listener's id is not handed out
    // again.
    Trace::ListenerId next = 0;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}

// A stream that stopped taking the trace (a full disk) keeps its first failure.
void check(State& s) {
    if (s.out && !*s.out && s.error.empty())
        s.error = "cannot write the trace file \"" + s.path +
                  "\": " + (errno != 0 ? std::strerror(errno) : "the write failed");
}
}  // namespace

bool Trace::Open(const std::string& path, std::string* error) {
    // Runs before the path is looked at, so an empty path or a failed open still ends the previous
    // trace.
    Close();
    if (path.empty()) return true;
    errno = 0;
    auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*f) {
        if (error)
            *error = "cannot write the trace file \"" + path +
                     "\": " + (errno != 0 ? std::strerror(errno) : "it cannot be opened");
        return false;
    }
    State& s = state();
    s.out = f.get();
    s.file = std::move(f);
    s.path = path;
    return true;
}

void Trace::Attach(std::ostream* out) {
    Close();
    state().out = out;
}

bool Trace::Close(std::string* error) {
    State& s = state();
    if (s.out) {
        // Buffered text may fail only when it is flushed or the file closed, so both steps are
        // checked before the error is read.
        errno = 0;
        s.out->flush();
        check(s);
    }
    if (s.file) {
        s.file->close();
        check(s);
    }
    const bool ok = s.error.empty();
    if (!ok && error) *error = s.error;
    s = State{};
    return ok;
}

bool Trace::enabled() {
    return state().out != nullptr || !listeners().all.empty();
}

Trace::ListenerId Trace::Listen(Listener listener) {
    Listeners& l = listeners();
    l.all.emplace_back(++l.next, std::move(listener));
    return l.next;
}

void Trace::Unlisten(ListenerId id) {
    auto& all = listeners().all;
    std::erase_if(all, [id](const auto& entry) { return entry.first == id; });
}

void Trace::Event(const std::string& name, nlohmann::json fields) {
    if (!listeners().all.empty()) {
        // A copy: a listener may add or remove listeners.
        const auto heard = listeners().all;
        for (const auto& entry : heard) entry.second(name, fields);
    }
    State& s = state();
    if (!s.out) return;
    nlohmann::json line = nlohmann::json::object();
    if (Scene* scene = Scene::activeOrNull()) {
        const TimeState& t = scene->time();
        line["frame"] = t.frameCount;
        // Rounded below to four decimals: 0.70004 becomes 7000.4, then 7000, and is written as
        // 0.7.
        const double time = t.inFixedStep ? t.fixedTime : t.time;
        line["time"] = std::round(time * 10000.0) / 10000.0;
    }
    line["event"] = name;
    // A field named "frame", "time" or "event" replaces the value set above; null fields add
    // nothing.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // check() reads errno after the write, so a value left by an earlier call would name a false
    // cause.
    errno = 0;
    *s.out << JsonLine(line) << '\n';
    check(s);
}

}  // namespace engine
