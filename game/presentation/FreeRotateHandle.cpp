/*
 * Captures a world rotation on enable and reapplies it each late update.
 */
#include "game/presentation/FreeRotateHandle.h"

#include "engine/core/Transform.h"

namespace game {

void FreeRotateHandle::OnEnable() {
    rot = transform()->rotation();
}

void FreeRotateHandle::LateUpdate() {
    transform()->SetRotation(rot);
}

}  // namespace game
