#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

/// The game's designer data: a folder tree of assets (JSON and text files) shipped with the game.
class Resources {
public:
    struct JsonAsset {
        std::string path;  ///< as given to the game, relative to the asset root
        nlohmann::json data;
    };

    /// The asset root: BRICKLOOP_ASSETS when set, else the folder the build recorded.
    static const std::string& root();
    static void SetRoot(std::string path);

    /// Every *.json file directly in `folder`, sorted by file name. A file that is not valid JSON
    /// is refused with a ContentError naming it, its line and column.
    static std::vector<JsonAsset> LoadAllJson(const std::string& folder);
    /// The text of an asset. Throws ContentError naming the file when it is missing or when
    /// `relativePath` points outside the asset root (an absolute path or one through "..").
    static std::string ReadText(const std::string& relativePath);
    /// The full path of an asset, refusing paths that leave the asset root.
    static std::string Resolve(const std::string& relativePath);
};

/// Parses JSON text; on failure throws ContentError "FILE:LINE:COLUMN: message".
nlohmann::json ParseJson(const std::string& text, const std::string& fileName);

/// `json` as one line of compact JSON. Text in it that is not UTF-8 (a file name from the command
/// line, say) comes out with U+FFFD for each bad byte: a line is never refused for a name.
template <class Json>
std::string JsonLine(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
