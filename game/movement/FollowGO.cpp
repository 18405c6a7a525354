/*
 * Looks up the object tagged Player and makes it the target both here and on the virtual camera; a
 * null result replaces the old target too.
 */
#include "game/movement/FollowGO.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace game {

void FollowGO::FindPlayerOnScene() {
    engine::GameObject* player = scene()->FindWithTag("Player");
    followGO = engine::Ref<engine::GameObject>(player);
    if (engine::VirtualCamera* vcam = skyrigCamera.get()) vcam->SetFollow(player);
}

}  // namespace game
