#pragma once

#include <memory>
#include <vector>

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
    /// The asset of `scene`, loaded at its first read there; nullptr when the folder holds none
    /// (the next read tries again). Components ask with their own scene; `instance()` is for the
    /// callers outside every scene (front ends, tests), which have the active one.
    static T* instance(engine::Scene& scene) {
        if (T* kept = find(scene)) return kept;
        if (std::unique_ptr<T> loaded = Configuration::Load<T>())
            return keep(scene, std::move(loaded));
        return nullptr;
    }
    static T* instance() { return instance(engine::Scene::active()); }
    /// Replaces the active scene's asset (nullptr forgets it); that scene keeps it alive.
    static void SetInstance(std::unique_ptr<T> asset) {
        engine::Scene& scene = engine::Scene::active();
        std::erase_if(_kept, [&](const Kept& k) { return k.scene == &scene; });
        if (asset) keep(scene, std::move(asset));
    }

private:
    // Each asset with the scene whose store keeps it: each scene reads its own. An asset dies
    // with its scene, so an entry whose asset is gone is dropped before a scene is compared.
    struct Kept {
        engine::Ref<T> asset;
        const engine::Scene* scene;
    };

    static T* find(const engine::Scene& scene) {
        std::erase_if(_kept, [](const Kept& k) { return !k.asset; });
        for (const Kept& k : _kept)
            if (k.scene == &scene) return k.asset.get();
        return nullptr;
    }
    static T* keep(engine::Scene& scene, std::unique_ptr<T> asset) {
        T* kept = ConfigurationStore::Of(scene).Adopt(std::move(asset));
        _kept.push_back({engine::Ref<T>(kept), &scene});
        return kept;
    }

    inline static std::vector<Kept> _kept;
};

}  // namespace game
