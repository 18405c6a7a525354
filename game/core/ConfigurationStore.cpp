#include "game/core/ConfigurationStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/Configuration.h"

namespace game {

ConfigurationStore::~ConfigurationStore() = default;

ConfigurationStore& ConfigurationStore::ForActiveScene() {
    static engine::Ref<ConfigurationStore> current;
    engine::Scene& scene = engine::Scene::active();
    if (!current || current->scene() != &scene) {
        engine::GameObject* holder = scene.CreateTemplate("ConfigurationAssets");
        current = engine::Ref<ConfigurationStore>(holder->AddComponent<ConfigurationStore>());
    }
    return *current;
}

void ConfigurationStore::keep(std::unique_ptr<Configuration> asset) {
    assets_.push_back(std::move(asset));
}

}  // namespace game
