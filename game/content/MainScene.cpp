#include "game/content/MainScene.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/analytics/FacebookManager.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/content/MainCanvas.h"
#include "game/core/GameManager.h"
#include "game/core/Layers.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/FollowGO.h"
#include "game/movement/LockCameraSkyrig.h"
#include "game/presentation/CameraShake.h"

namespace game {

using engine::Color;
using engine::GameObject;

namespace {

constexpr float kCameraSouthOfCentre = 8.0f;

// Confetti rains from in front of the camera; the win activates the systems one after another.
void addConfetti(engine::Scene& scene, GameObject* camera) {
    // The camera looks straight down: its local +z points at the level, +y to the top of the
    // screen. Three bursts over the play area, a little towards the camera.
    const engine::Vector3 spots[] = {
        {-4.5f, 3.5f, 20.0f}, {0.0f, -4.0f, 20.0f}, {4.5f, 3.5f, 20.0f}};
    int n = 0;
    for (const engine::Vector3& at : spots) {
        GameObject* go =
            scene.CreateGameObject("Confetti" + std::to_string(++n), &camera->transform());
        go->transform().SetLocalPosition(at);
        go->transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->bursts = {{0.0f, 70}};
        ps->rateOverTime = 60.0f;
        ps->duration = 1.2f;
        ps->startLifetimeMin = 1.6f;
        ps->startLifetimeMax = 2.4f;
        ps->startSpeedMin = 2.5f;
        ps->startSpeedMax = 6.0f;
        ps->startSizeMin = 0.18f;
        ps->startSizeMax = 0.32f;
        ps->coneAngle = 75.0f;
        ps->gravityModifier = 0.35f;
        ps->drag = 1.2f;
        ps->sizeOverLifetime = false;
        ps->renderMode = engine::ParticleSystem::RenderMode::Paper;
        ps->colors = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3bceac),
                      Color::Hex(0x4d96ff), Color::Hex(0xf15bb5), Color::Hex(0xffffff)};
        go->SetActive(false);
    }
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
    Layers::Register();
    GameObject* vcamObject = scene.CreateGameObject(ObjectNames::CAMERA_RIG);
    auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
    vcam->followOffset = {0, 45, 0};
    vcam->damping = {0.8f, 0.8f, 0.8f};
    // The camera stands a little south of the levels' centre, (10, 10), and looks at it: about
    // nine degrees off the vertical, enough to show the south face of every brick, so that a
    // tower reads as tall, while the level stays framed as from straight above.
    vcamObject->AddComponent<LockCameraSkyrig>()->m_ZPosition = 10.0f - kCameraSouthOfCentre;
    vcam->aimAtPoint = true;
    vcam->aimPoint = {10.0f, 0.0f, 10.0f};
    vcamObject->AddComponent<CameraShake>();

    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->tag = Tags::MAIN_CAMERA;
    // Fits a 16-unit-wide level on a 9:16 portrait screen from 45 units up.
    camera->AddComponent<engine::Camera>()->fieldOfView = 36.0f;
    camera->AddComponent<FollowGO>()->skyrigCamera = vcam;
    addConfetti(scene, camera);

    BuildMainCanvas(scene);

    // Last: it announces Menu and creates the level before its first frame, when the camera and
    // the GUI must already be listening.
    GameObject* manager = scene.CreateGameObject("GameManager");
    manager->AddComponent<GameManager>();
    manager->AddComponent<GameAnalyticsManager>();
    manager->AddComponent<FacebookManager>();
}

}  // namespace game
