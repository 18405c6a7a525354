#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/TypeName.h"

namespace game {

/// Base of a component of which the scene holds one. `instance(scene)` finds it, or creates it
/// on an object of its own when the scene has none. The stored handle reads empty once the
/// component is destroyed (with its scene, too), and an instance of another scene is not taken,
/// so every scene binds its own. Components ask with their own scene; `instance()` is for the
/// callers outside every scene (front ends, tests), which have the active one.
///
///     class GameManager final
///         : public engine::Behaviour<GameManager, SingletonBehaviour<GameManager>>
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static constexpr engine::ComponentType kType{&engine::Component::kType};
    using TypeOwner = SingletonBehaviour;

    static T* instance() { return instance(engine::Scene::active()); }
    static T* instance(engine::Scene& scene) {
        if (!_instance || _instance->scene() != &scene) {
            _instance = engine::Ref<T>(scene.FindObjectOfType<T>());
            if (!_instance) {
                engine::GameObject* go =
                    scene.CreateGameObject(TypeName<T>() + "_EMERGENCY_SINGLETON");
                // Attaching runs the new component's Awake at once; it may read instance()
                // itself and bind to the same component.
                T* created = go->AddComponent<T>();
                _instance = engine::Ref<T>(created);
            }
        }
        return _instance.get();
    }

private:
    inline static engine::Ref<T> _instance;
};

}  // namespace game
