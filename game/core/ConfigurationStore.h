#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Configuration;

/// Keeps the configuration assets loaded in one scene alive for as long as that scene, on a
/// template object (templates never run and look-ups never find them). When the scene is torn
/// down the assets go with it, and the next scene loads its own.
class ConfigurationStore final : public engine::Behaviour<ConfigurationStore> {
public:
    ConfigurationStore() = default;
    // A copy owns nothing: the assets belong to the store of the scene that loaded them.
    ConfigurationStore(const ConfigurationStore& o) : engine::Behaviour<ConfigurationStore>(o) {}
    ~ConfigurationStore() override;

    /// The store of `scene`, created on first use.
    static ConfigurationStore& Of(engine::Scene& scene);

    /// Takes ownership and returns the asset.
    template <class T>
    T* Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        keep(std::unique_ptr<Configuration>(std::move(asset)));
        return raw;
    }

private:
    void keep(std::unique_ptr<Configuration> asset);
    std::vector<std::unique_ptr<Configuration>> assets_;
};

}  // namespace game
