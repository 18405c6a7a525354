#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class StopBallOnObstacle;

/// The bricks of the tower, bottom brick first.
using TowerList = std::vector<engine::Ref<engine::GameObject>>;

/// On the character: builds the tower when created and owns the list of its bricks.
class TowerOfBricksManager final : public engine::Behaviour<TowerOfBricksManager> {
public:
    /// The tower brick (designer-set).
    engine::Ref<engine::GameObject> towerBrickToSpawn;
    /// The tower container "KolekcjaWiezy" (designer-set).
    engine::Ref<engine::GameObject> collectionOfTower;
    /// The tower; created once with the component and shared with whoever keeps it (the losing
    /// sequence holds the same list).
    std::shared_ptr<TowerList> listOfTowerBricks = std::make_shared<TowerList>();

    TowerOfBricksManager() = default;
    TowerOfBricksManager(const TowerOfBricksManager& o)
        : Behaviour(o),
          towerBrickToSpawn(o.towerBrickToSpawn),
          collectionOfTower(o.collectionOfTower),
          brickCounter(o.brickCounter) {}

    void Awake() override;
    void RemapReferences(const engine::ObjectRemap& remap) override {
        collectionOfTower = remap(collectionOfTower);
    }

    /// Brick `index` of the tower, or nothing when there is no such brick (or it is gone).
    engine::GameObject* Brick(int index) const;
    engine::GameObject* Bottom() const { return Brick(0); }
    engine::GameObject* Top() const {
        return Brick(static_cast<int>(listOfTowerBricks->size()) - 1);
    }
    int size() const { return static_cast<int>(listOfTowerBricks->size()); }

private:
    engine::Ref<StopBallOnObstacle> stopBall;
    int brickCounter = 0;
};

}  // namespace game
