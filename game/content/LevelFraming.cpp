#include "game/content/LevelFraming.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace game {

void LevelFraming::Awake() {
    if (engine::GameObject* vcam = scene()->Find("SK vcam1"))
        if (auto* rig = vcam->GetComponent<engine::VirtualCamera>()) rig->framedSize = size;
}

}  // namespace game
