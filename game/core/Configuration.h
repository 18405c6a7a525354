#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Resources.h"
#include "game/core/TypeName.h"

namespace game {

/// Base of the configuration assets: designer data in the resource folder "_Configuration", one
/// JSON file per class, each naming its class in a "type" field. The file name does not matter.
class Configuration : public engine::Object {
public:
    static constexpr const char* kFolder = "_Configuration";

    ~Configuration() override = default;

    /// The file the asset was read from (relative to the asset folder); empty for one made in code.
    std::string assetPath;

    /// The first asset of type T in the folder, or nothing. A file that is not valid JSON, has no
    /// "type", or holds a field of the wrong type is refused with a ContentError naming it.
    template <class T>
    static std::unique_ptr<T> Load() {
        for (const engine::Resources::JsonAsset& asset : LoadFolder())
            if (std::unique_ptr<T> config = FromAsset<T>(asset)) return config;
        return nullptr;
    }

    /// The asset of type T that one parsed file holds, or nothing when it holds another class.
    /// Refuses a file the way Load does. Needs no scene, except for the classes whose fields are
    /// objects of the scene (the level list builds its level templates in the scene that plays
    /// them).
    template <class T>
    static std::unique_ptr<T> FromAsset(const engine::Resources::JsonAsset& asset) {
        if (AssetType(asset) != TypeName<T>()) return nullptr;
        auto config = std::make_unique<T>();
        config->ReadAsset(asset);
        return config;
    }

    /// The first asset of the named class, when that class is a configuration class.
    static std::unique_ptr<Configuration> Load(std::string_view typeName);

    /// A request for the resource "_Configuration/" + T's name without "Configuration"
    /// (GameplayConfiguration: "_Configuration/Gameplay"). There is no background loader: the
    /// asset is read when the request is completed.
    template <class T>
    struct LoadRequest {
        std::string path;
        /// The asset at `path` (the file path + ".json"), if it is of type T.
        std::unique_ptr<T> Complete() const {
            const std::string file = path + ".json";
            return FromAsset<T>(engine::Resources::JsonAsset{
                file, engine::ParseJson(engine::Resources::ReadText(file), file)});
        }
    };
    template <class T>
    static LoadRequest<T> LoadAsync() {
        return LoadRequest<T>{AsyncPath(TypeName<T>())};
    }
    /// `typeName` with every "Configuration" removed, under the folder.
    static std::string AsyncPath(std::string typeName);

protected:
    /// Takes the fields from the asset's JSON; fields it does not hold keep their defaults.
    virtual void Read(const nlohmann::json& data, const std::string& file) = 0;

    // Field readers: a value of the wrong type, or a number outside [min, max], is refused,
    // naming the file and the field. Every number has its range: a value the game cannot play
    // with (a speed of 0, a negative distance) must not start it.
    static void ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                          float& out, double min, double max);
    static void ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                          int& out, int min, int max);
    static void ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                          bool& out);
    static void ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                          std::string& out);
    static void ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                          std::vector<std::string>& out);

private:
    void ReadAsset(const engine::Resources::JsonAsset& asset) {
        assetPath = asset.path;
        Read(asset.data, asset.path);
    }
    static std::vector<engine::Resources::JsonAsset> LoadFolder();
    /// The asset's "type"; a file without one is refused.
    static std::string AssetType(const engine::Resources::JsonAsset& asset);
};

}  // namespace game
