#include "game/core/ConfigurationStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/Configuration.h"

namespace game {

ConfigurationStore::~ConfigurationStore() = default;

ConfigurationStore& ConfigurationStore::Of(engine::Scene& scene) {
    // A store dies with its scene; the handles of dead ones are dropped before any is compared.
    static std::vector<engine::Ref<ConfigurationStore>> stores;
    std::erase_if(stores, [](const engine::Ref<ConfigurationStore>& s) { return !s; });
    for (const engine::Ref<ConfigurationStore>& s : stores)
        if (s->scene() == &scene) return *s;
    engine::GameObject* holder = scene.CreateTemplate("ConfigurationAssets");
    stores.emplace_back(holder->AddComponent<ConfigurationStore>());
    return *stores.back();
}

void ConfigurationStore::keep(std::unique_ptr<Configuration> asset) {
    assets_.push_back(std::move(asset));
}

}  // namespace game
