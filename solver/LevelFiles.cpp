/*
 * Loads level files, and the list that puts them in order, from paths on disk. Both public
 * functions fetch their text through readText, so a failed read becomes a ContentError before any
 * parsing starts. ReadLevelList only builds paths and opens none of the levels; a path it returns
 * can go to ReadLevelFile.
 */
#include "solver/LevelFiles.h"

#include <filesystem>
#include <optional>

#include "engine/core/Errors.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"

namespace solver {

namespace {

// Through the game's own file layer: a folder, a device or a pipe is refused, not read for ever.
std::string readText(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::FileSystem::Get().ReadAll(path, &error);
    if (!text) throw engine::ContentError(path + ": " + error);
    return *text;
}

}  // namespace

game::LevelFile ReadLevelFile(const std::string& path) {
    return game::LevelFile::Parse(readText(path), path);
}

std::vector<std::string> ReadLevelList(const std::string& configurationPath) {
    const nlohmann::json json = engine::ParseJson(readText(configurationPath), configurationPath);
    // The object test has to come first, since value() throws the JSON library's own error on
    // anything but an object.
    if (!json.is_object() || json.value("type", "") != "LevelsConfiguration")
        throw engine::ContentError(
            configurationPath + ": not a levels configuration (\"type\": \"LevelsConfiguration\")");
    const auto list = json.find("AllLevels");
    if (list == json.end() || !list->is_array())
        throw engine::ContentError(configurationPath +
                                   ": \"AllLevels\" must be a list of level files");
    const std::filesystem::path folder = std::filesystem::path(configurationPath).parent_path();
    // For "assets/config/list.json" the folder is "assets/config", so the entry "levels/01.txt"
    // becomes "assets/config/../levels/01.txt" and normalizes to "assets/levels/01.txt". A bare
    // "list.json" has no folder and gives "../levels/01.txt".
    const std::filesystem::path assets = (folder.empty() ? "." : folder) / "..";
    std::vector<std::string> paths;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        if (!entry.is_string() || entry.get<std::string>().empty())
            throw engine::ContentError(configurationPath + ": \"AllLevels\" entry " +
                                       std::to_string(i + 1) + " is not a file name");
        paths.push_back((assets / entry.get<std::string>()).lexically_normal().string());
    }
    return paths;
}

}  // namespace solver
