#include "game/content/MainScene.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace game {

void BuildMainScene(engine::Scene& scene) {
    using namespace engine;
    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();

    GameObject* vcam = scene.CreateGameObject("SK vcam1");
    vcam->AddComponent<VirtualCamera>();
}

}  // namespace game
