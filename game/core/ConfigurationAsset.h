#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/core/Configuration.h"
#include "game/core/ConfigurationStore.h"

namespace game {

/// The single-instance access of a configuration class T:
///     class GameplayConfiguration final : public ConfigurationAsset<GameplayConfiguration>
template <class T>
class ConfigurationAsset : public Configuration {
public:
    /// The loaded asset, loaded at the first read in each scene; nullptr when the folder holds
    /// none (the next read tries again).
    static T* instance() {
        const engine::Scene* scene = &engine::Scene::active();
        if (!_instance || _scene != scene)
            if (std::unique_ptr<T> loaded = Configuration::Load<T>()) Keep(std::move(loaded));
        return _scene == scene ? _instance.get() : nullptr;
    }
    /// Replaces the stored asset (nullptr forgets it); the active scene keeps it alive.
    static void SetInstance(std::unique_ptr<T> asset) {
        if (asset) {
            Keep(std::move(asset));
        } else {
            _instance.reset();
            _scene = nullptr;
        }
    }

private:
    static void Keep(std::unique_ptr<T> asset) {
        ConfigurationStore& store = ConfigurationStore::ForActiveScene();
        _instance = engine::Ref<T>(store.Adopt(std::move(asset)));
        _scene = store.scene();
    }

    inline static engine::Ref<T> _instance;
    // The scene whose store keeps the asset: each scene reads its own.
    inline static const engine::Scene* _scene = nullptr;
};

}  // namespace game
