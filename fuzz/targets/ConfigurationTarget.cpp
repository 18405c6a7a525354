/*
 * Feeds one JSON text to the configuration classes and checks what they accept or refuse. The text
 * is parsed once; a parse refusal must name file, line and column, and ends the run. Otherwise
 * readAs hands the same parsed asset to one class after another, turning a ContentError into null
 * once its message is checked, and accepted objects are tested for value ranges or level
 * templates. Last, the strings under AllLevels are tried as asset paths. A broken promise leaves
 * as a PropertyViolation.
 */
#include <filesystem>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "fuzz/targets/ContentMessage.h"
#include "fuzz/targets/FuzzTarget.h"
#include "fuzz/targets/PropertyViolation.h"
#include "game/core/AssetsConfiguration.h"
#include "game/core/AudioConfiguration.h"
#include "game/core/Configuration.h"
#include "game/core/EditorConfiguration.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/LevelsConfiguration.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using engine::Resources;

constexpr const char* kPath = "_Configuration/Fuzz.json";

// An asset path that the asset folder accepts must lead into the asset folder: the file the
// system would open (its path ends at a NUL byte, whatever the text holds after it) lies in it.
void requireInsideAssetFolder(const std::string& relativePath) {
    std::string full;
    try {
        full = Resources::Resolve(relativePath);
    } catch (const engine::ContentError& e) {
        // An empty path has no name to put first, so its exact message is required instead.
        if (relativePath.empty())
            Require(std::string(e.what()) == "asset path is empty",
                    "an empty path refused so: " + std::string(e.what()));
        else
            RequireNamedMessage(e.what(), engine::Printable(relativePath));
        return;
    }
    // Without a NUL, find gives npos and the whole path is kept.
    full = full.substr(0, full.find('\0'));
    // Lexically: the asset folder holds no links.
    const fs::path opened = fs::path(full).lexically_normal();
    const fs::path root = fs::path(Resources::root()).lexically_normal();
    std::string prefix = root.string();
    // The closing slash keeps a sibling folder from passing: with the root /data/assets, the path
    // /data/assets2/a.txt does not start with /data/assets/.
    if (prefix.empty() || prefix.back() != '/') prefix += "/";
    Require(opened.string().rfind(prefix, 0) == 0, "the asset path \"" + relativePath +
                                                       "\" leads out of the asset folder to " +
                                                       opened.string());
}

// Null means that the class refused the asset or gave no object, so callers test the result before
// using it. Only ContentError is caught: a PropertyViolation from the check inside the try still
// escapes.
template <class T>
std::unique_ptr<T> readAs(const Resources::JsonAsset& asset) {
    try {
        std::unique_ptr<T> config = game::Configuration::FromAsset<T>(asset);
        if (config) Require(config->assetPath == kPath, "the asset forgot its file");
        return config;
    } catch (const engine::ContentError& e) {
        // The level list passes on the refusal of a level file, which names the list first.
        RequireNamedMessage(e.what(), kPath);
        return nullptr;
    }
}

}  // namespace

void Configuration(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Resources::JsonAsset asset{kPath, {}};
    try {
        asset.data = engine::ParseJson(text, kPath);
    } catch (const engine::ContentError& e) {
        RequirePlacedMessage(e.what(), kPath, text);
        return;
    }

    // What a class accepts lies within the ranges the game plays with.
    if (auto gameplay = readAs<game::GameplayConfiguration>(asset)) {
        const game::GameplayConfiguration& g = *gameplay;
        // Each comparison is false for NaN, so an accepted NaN fails here too. An accepted
        // failScreenTime of 1.5 would break the last bound.
        Require(g.speedOfTower >= 0.5f && g.offsetForBrickInTower >= 0.0f &&
                    g.offsetForBrickInTower <= 0.5f && g.ballsPerSquare >= 1 &&
                    g.ballsPerSquare <= 100 && g.distanceBetweenTopAndBottomToReadMove > 0.0f &&
                    g.delayBetweenNextWallBricks >= 0.0f && g.delayBetweenNextWallBricks <= 1.0f &&
                    g.failScreenTime >= 0.0f && g.failScreenTime <= 1.0f,
                "a gameplay value out of its range was accepted");
    }
    if (auto gui = readAs<game::GUIConfiguration>(asset)) {
        for (const float seconds :
             {gui->winPanelDelay, gui->winPanelWithExplosivesDelay, gui->showScreenTime,
              gui->hideScreenTime, gui->showPopupTime, gui->hidePopusTime})
            Require(seconds >= 0.0f && seconds <= 10.0f,
                    "a GUI time out of its range was accepted");
    }
    // The results are dropped; for these three classes only the checks inside readAs count.
    readAs<game::AudioConfiguration>(asset);
    readAs<game::AssetsConfiguration>(asset);
    readAs<game::EditorConfiguration>(asset);

    // The level list builds its level templates in the scene it is given.
    engine::Scene scene("Fuzz");
    if (auto levels = readAs<game::LevelsConfiguration>(asset)) {
        Require(levels->AllLevels.size() == levels->levelFiles.size(),
                "a level list with as many templates as files");
        for (size_t i = 0; i < levels->AllLevels.size(); ++i) {
            const engine::GameObject* level = levels->Level(scene, i);
            Require(level && level->isTemplate(), "a level list entry without its template");
        }
        // The templates asked for above must not show up in the scene's object count.
        Require(scene.objectCount() == 0, "reading the level list made live objects");
    }
    // Works on the raw JSON, so the paths are tried even when LevelsConfiguration refused the
    // list. The object test comes before find, and entries that are not strings are skipped: from
    // ["a.txt", 5] only a.txt is tried.
    if (asset.data.is_object())
        if (auto list = asset.data.find("AllLevels"); list != asset.data.end() && list->is_array())
            for (const auto& entry : *list)
                if (entry.is_string()) requireInsideAssetFolder(entry.get<std::string>());
}

}  // namespace fuzz
