/*
 * Hands the level's size to the virtual camera on waking; without a camera rig or its component,
 * nothing happens.
 */
#include "game/content/LevelFraming.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "game/core/ObjectNames.h"

namespace game {

void LevelFraming::Awake() {
    if (engine::GameObject* vcam = scene()->Find(ObjectNames::CAMERA_RIG))
        if (auto* rig = vcam->GetComponent<engine::VirtualCamera>()) rig->framedSize = size;
}

}  // namespace game
