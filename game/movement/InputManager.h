#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

class StopBallOnObstacle;
class TowerOfBricksManager;

/// Turns one swipe of the primary pointer into one slide: records where it went down and came up,
/// keeps at most one finished swipe waiting, and hands it over once the tower stands on its
/// target. A press on a button of the screen (restart, pause, hint) is that button's, not a
/// swipe: neither it nor its release is read.
class InputManager final : public engine::Behaviour<InputManager> {
public:
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    /// The character, found by its tag when the component is created.
    engine::Ref<engine::GameObject> player;

    void Awake() override;
    void Update() override;

    /// True when this frame's pointer would be read (the headless runner feeds swipes then).
    bool ReadsPointer() const;

    /// The approximate equality of floats used by the swipe reader.
    static bool Approximately(float a, float b);

private:
    engine::Ref<StopBallOnObstacle> stopBall;
    engine::Ref<TowerOfBricksManager> brickManager;
    bool moveInQueue = false;
    bool playIdleOnce = true;
    bool pressOnButton_ = false;  // the last press went down on a button
};

}  // namespace game
