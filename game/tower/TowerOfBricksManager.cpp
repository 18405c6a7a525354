/*
 * Builds the starting tower under the character and answers lookups into its list. Awake takes the
 * number of bricks from the movement component, stacks them upwards from the character's position,
 * lifts the character on top and hands the bottom brick's position back as the first movement
 * target. The movement component's brickCounter must therefore be set before Awake runs.
 */
#include "game/tower/TowerOfBricksManager.h"
#include "game/core/ObjectNames.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/movement/StopBallOnObstacle.h"

namespace game {

using engine::Vector3;

engine::GameObject* TowerOfBricksManager::Brick(int index) const {
    // The range check lets callers ask for size() - 1 or size() - 2 of a short or empty tower and
    // get nothing back.
    if (index < 0 || index >= static_cast<int>(listOfTowerBricks->size())) return nullptr;
    return (*listOfTowerBricks)[static_cast<size_t>(index)].get();
}

void TowerOfBricksManager::Awake() {
    engine::Scene& scene = *this->scene();
    stopBall = GetComponent<StopBallOnObstacle>();
    brickCounter = stopBall ? stopBall->brickCounter : 0;

    // The camera climbs higher for the later, larger levels.
    if (engine::GameObject* vcamObject = scene.Find(ObjectNames::CAMERA_RIG))
        if (auto* vcam = vcamObject->GetComponent<engine::VirtualCamera>())
            vcam->followOffset = GameManager::instance(scene)->Progress.Level < 19
                                     ? Vector3{0, 45, 0}
                                     : Vector3{0, 55, 0};

    // This replaces the list made with the component, so a pointer that is to follow the tower
    // must be taken after Awake.
    listOfTowerBricks = std::make_shared<TowerList>();
    engine::Transform* container = collectionOfTower ? &collectionOfTower->transform() : nullptr;
    // Taken before the character is lifted: from y 0 with three bricks, they stand at 0, 0.5 and
    // 1.0 and the character ends at 1.5.
    const Vector3 p = transform()->position();
    for (int i = 0; i < brickCounter; ++i) {
        engine::GameObject* brick =
            scene.Instantiate(*towerBrickToSpawn, {p.x, p.y + 0.5f * static_cast<float>(i), p.z},
                              engine::Quaternion::identity());
        brick->transform().SetParent(container, true);
        brick->transform().SetLocalScale({1.0f, 0.5f, 1.0f});
        if (auto* animator = brick->GetComponent<engine::Animator>())
            animator->Play("WallidleHalf");
        listOfTowerBricks->push_back(brick);
    }
    transform()->SetPosition({p.x, p.y + 0.5f * static_cast<float>(brickCounter), p.z});
    transform()->SetParent(container, true);
    // An empty tower has no bottom brick to read, so the movement target is then left as it was.
    if (stopBall && !listOfTowerBricks->empty())
        stopBall->positionToMove = Bottom()->transform().position();
}

}  // namespace game
