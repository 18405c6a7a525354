#include "engine/io/Trace.h"

#include <cmath>
#include <fstream>
#include <memory>

#include "engine/core/Scene.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    if (path.empty()) return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*f) return false;
    state().out = f.get();
    state().file = std::move(f);
    return true;
}

void Trace::Attach(std::ostream* out) {
    Close();
    state().out = out;
}

void Trace::Close() {
    State& s = state();
    if (s.out) s.out->flush();
    s.out = nullptr;
    s.file.reset();
}

bool Trace::enabled() { return state().out != nullptr; }

void Trace::Event(const std::string& name, nlohmann::json fields) {
    State& s = state();
    if (!s.out) return;
    nlohmann::json line = nlohmann::json::object();
    if (Scene* scene = Scene::activeOrNull()) {
        const TimeState& t = scene->time();
        line["frame"] = t.frameCount;
        const double time = t.inFixedStep ? t.fixedTime : t.time;
        line["time"] = std::round(time * 10000.0) / 10000.0;
    }
    line["event"] = name;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    *s.out << line.dump() << '\n';
}

}  // namespace engine
