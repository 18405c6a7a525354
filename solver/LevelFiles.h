#pragma once

#include <string>
#include <vector>

#include "game/content/LevelFile.h"

namespace solver {

/// Reads and parses a level file from a path on disk. Throws engine::ContentError naming the
/// file when it cannot be read or is malformed.
game::LevelFile ReadLevelFile(const std::string& path);

/// The level paths listed, in playing order, by a levels configuration
/// ({"type": "LevelsConfiguration", "AllLevels": ["levels/01-....txt", ...]}), made into paths
/// on disk: entries are relative to the asset folder, the folder above the configuration's own.
/// Throws engine::ContentError naming the file when it is unreadable or not such a list.
std::vector<std::string> ReadLevelList(const std::string& configurationPath);

}  // namespace solver
