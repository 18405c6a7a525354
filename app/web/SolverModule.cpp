// The level editor's half in C++ (web/editor.html): the game's level parser, its solver and its
// level links, built without the game's scene, renderer or sound, and run in a worker of the
// editor's page (web/editor-worker.js). Each call takes and returns text; the answer lives until
// the next call.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Errors.h"
#include "engine/io/Resources.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelLink.h"
#include "solver/LevelProof.h"

namespace {

// The editor's level is named so in the parser's messages ("level:4:2: ...").
constexpr const char* kName = "level";

std::string g_answer;

const char* answer(const nlohmann::ordered_json& json) {
    g_answer = engine::JsonLine(json);
    return g_answer.c_str();
}

const char* refused(const std::string& why) {
    return answer({{"ok", false}, {"error", why}});
}

}  // namespace

extern "C" {

/// The proof of a level file's text (solver::ProveLevel) with at most `maxStates` positions; the
/// parser's messages name the file `name`.
EMSCRIPTEN_KEEPALIVE const char* brickloop_prove(const char* text, const char* name,
                                                 int maxStates) {
    solver::SolveLimits limits;
    limits.maxStates = static_cast<std::size_t>(maxStates > 0 ? maxStates : 1);
    g_answer = solver::ProveLevel(text, name, limits);
    return g_answer.c_str();
}

/// {"ok":true,"link":"1.<letters>"}: the value of the game page's #level= for a level file's
/// text; or {"ok":false,"error":..} when the text is no level or cannot travel in a link.
EMSCRIPTEN_KEEPALIVE const char* brickloop_level_link(const char* text) {
    try {
        return answer(
            {{"ok", true}, {"link", game::LevelLink::Encode(game::LevelFile::Parse(text, kName))}});
    } catch (const engine::ContentError& e) {
        return refused(e.what());
    }
}

/// {"ok":true,"text":..}: the level file a link carries; or {"ok":false,"error":..} for a link
/// that is damaged, too long or of a later version.
EMSCRIPTEN_KEEPALIVE const char* brickloop_open_link(const char* link) {
    try {
        return answer({{"ok", true}, {"text", game::LevelLink::Decode(link, kName).ToText()}});
    } catch (const engine::ContentError& e) {
        return refused(e.what());
    }
}
}
