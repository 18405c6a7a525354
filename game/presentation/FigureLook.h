#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class StopBallOnObstacle;
class TowerOfBricksManager;
class UpdateTopPosition;

/// On the character: where its figure is drawn, which is where the player expects it; the body
/// stays where the rules and the physics have it. Where they differ:
/// - the figure stands on its top brick; the body's smoothing trails the tower across by a
///   couple of units on a slide, so that it seemed to float behind it;
/// - a swipe that did nothing bumps the figure a little towards it and back;
/// - on a losing slide the body is left to the physics while it still rides its tower, and
///   gravity drags it down between the ride's corrections, on a long slide through the tower
///   and the floor: the figure keeps the height the ride means it to have;
/// - when the tower gives way (the ride ends), a stand-in (FallingFigure) takes the figure over,
///   thrown off with the speed of the top of the tower, and the camera shakes a little.
class FigureLook final : public engine::Behaviour<FigureLook> {
public:
    /// The stand-in that plays the fall (designer-set).
    engine::Ref<engine::GameObject> standIn;
    /// How far a bump goes (units) and how long it takes there and back (seconds).
    float bumpReach = 0.4f;
    float bumpTime = 0.2f;

    FigureLook() = default;
    FigureLook(const FigureLook& o)
        : Behaviour(o), standIn(o.standIn), bumpReach(o.bumpReach), bumpTime(o.bumpTime) {}

    void Awake() override;
    void LateUpdate() override;

private:
    void handOver(const engine::Vector3& at);

    engine::Ref<StopBallOnObstacle> move;
    engine::Ref<UpdateTopPosition> ride;
    engine::Ref<TowerOfBricksManager> tower;
    engine::Ref<engine::MeshRenderer> figure;
    engine::Ref<engine::Rigidbody> body;

    // The ride's height as it is meant, while the body is left to the physics.
    bool riding = false;
    float rideHeight = 0.0f;
    engine::Vector3 rideVelocity;
    // Where the figure was drawn last, where a stand-in takes over.
    engine::Vector3 drawnBefore;
    // The top of the tower, for the speed the figure is thrown off with.
    bool topSeen = false;
    engine::Vector3 lastTop, topVelocity;
    // The bump under way (elapsed < 0: none).
    int bumpsSeen = 0;
    float bumpElapsed = -1.0f;
    engine::Vector3 bumpDirection;
    bool handedOver = false;
};

}  // namespace game
