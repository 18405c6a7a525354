/*
 * Keeps the data folder in one process-wide string, which stays empty until it is set or first
 * read. Both ways of filling it create the folder through FileSystem, and a failure is logged
 * while the path is kept. The frame rate is not stored here but read from and written to the
 * active scene.
 */
#include "engine/io/Application.h"

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"

namespace engine {

namespace {
std::string& dataPath() {
    static std::string path;
    return path;
}

std::string defaultDataPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BRICKLOOP_DATA_DIR"); env && *env) return env;
#ifdef __EMSCRIPTEN__
    return "/save";
#else
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/brickloop";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/brickloop";
    return "./brickloop-data";
#endif
}
}  // namespace

const std::string& Application::persistentDataPath() {
    std::string& p = dataPath();
    if (p.empty()) {
        p = defaultDataPath();
        std::string error;
        if (!FileSystem::Get().MakeDirectories(p, &error)) Log::Error(error);
    }
    return p;
}

// "/data//" becomes "/data", while a lone "/" stays. An empty path brings the default back on the
// next read.
void Application::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    dataPath() = std::move(path);
    std::string error;
    if (!dataPath().empty() && !FileSystem::Get().MakeDirectories(dataPath(), &error))
        Log::Error(error);
}

int Application::targetFrameRate() {
    Scene* s = Scene::activeOrNull();
    return s ? s->time().targetFrameRate : 60;
}

void Application::SetTargetFrameRate(int fps) {
    if (Scene* s = Scene::activeOrNull()) s->time().targetFrameRate = fps;
}

}  // namespace engine
