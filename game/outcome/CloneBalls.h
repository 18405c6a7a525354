#pragma once

#include "engine/core/GameObject.h"

namespace game {

class ChooseAnimation;
class WinLevel;

/// The ball spawner, on the level object tagged "CloneSpot": measures the closed wall, moves to
/// its centre and fills it with balls up to its capacity.
class CloneBalls final : public engine::Behaviour<CloneBalls> {
public:
    /// The most balls a closed wall holds, whatever its extent and the balls per square unit: the
    /// heaviest physics moment of the game, measured in BENCHMARKS.md. A 40 x 40 map closed into
    /// one ring would hold 3,042 at two a square unit, a load no phone simulates in real time.
    static constexpr int kMaxBalls = 400;

    /// The wall container "KolekcjaMuru", found when the component is created.
    engine::Ref<engine::GameObject> wall;
    float xSize = 0.0f;
    float zSize = 0.0f;
    int howManyBallsSpawned = 0;
    /// The area's capacity in balls, at most kMaxBalls; shown on the win screen as the balls
    /// trapped.
    int howManyBallsCanBeSpawn = 0;
    float xmin = 0.0f, xmax = 0.0f, zmin = 0.0f, zmax = 0.0f;

    /// The ball template (designer-set).
    engine::Ref<engine::GameObject> sphereToSpawn;

    void Awake() override;
    void CalculateArea();
    engine::Routine SpawnBall();
    /// Every new ball, spawned or cloned: a random colour, solid and simulated at once; half a
    /// second of real time later it comes to rest where it is.
    static void ReleaseBall(engine::GameObject& ball);

private:
    engine::Ref<ChooseAnimation> playerAnimator;
    engine::Ref<WinLevel> winlevel;
};

}  // namespace game
