#include "engine/camera/Camera.h"

#include "engine/core/Scene.h"

namespace engine {

Camera* Camera::main() {
    Scene* s = Scene::activeOrNull();
    if (!s) return nullptr;
    GameObject* go = s->FindWithTag("MainCamera");
    return go ? go->GetComponent<Camera>() : nullptr;
}

}  // namespace engine
