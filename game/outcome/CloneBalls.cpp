/*
 * Measures the box around the closed wall, fills it with balls and then sets off the win.
 * CalculateArea works out the limits, the spawn point and the capacity, then starts SpawnBall, a
 * coroutine that makes balls under this object and hands them to ReleaseBall. CloneOnCollision
 * adds its copies to the same howManyBallsSpawned, so the pour ends when both sources together
 * reach the capacity.
 */
#include "game/outcome/CloneBalls.h"
#include "game/core/ObjectNames.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/Tags.h"
#include "game/movement/ChooseAnimation.h"
#include "game/outcome/ChangeWallTrigger.h"
#include "game/outcome/ChooseRandomColor.h"
#include "game/outcome/WinLevel.h"

namespace game {

void CloneBalls::Awake() {
    engine::Scene& scene = *this->scene();
    wall = scene.Find(ObjectNames::WALL_CONTAINER);
    if (engine::GameObject* p = scene.FindWithTag(Tags::PLAYER))
        playerAnimator = p->GetComponent<ChooseAnimation>();
}

void CloneBalls::CalculateArea() {
    engine::GameObject* container = wall.get();
    if (!container) return;
    std::vector<const engine::GameObject*> pieces;
    container->visit(false, [&](const engine::GameObject& go) {
        pieces.push_back(&go);
        return true;
    });
    winlevel = container->GetComponentInChildren<WinLevel>();

    xmin = zmin = 2147483648.0f;
    xmax = zmax = -2147483648.0f;
    // Index 0 is left out because the loop takes the first object visited to be the container
    // itself, whose own position must not stretch the box.
    for (size_t i = 1; i < pieces.size(); ++i) {
        const engine::Vector3 p = pieces[i]->transform().position();
        if (p.x < xmin) xmin = p.x;
        if (p.x >= xmax) xmax = p.x;
        if (p.z < zmin) zmin = p.z;
        if (p.z >= zmax) zmax = p.z;
    }
    xSize = xmax - xmin;
    zSize = zmax - zmin;
    const engine::Vector3 here = transform()->position();
    transform()->SetPosition({(xmax + xmin) * 0.5f, here.y, (zmax + zmin) * 0.5f});
    // Pieces from x 2 to 8 and z 1 to 5 give 6 * 4 = 24 square units, so 2 balls a unit make 48.
    // The cap is applied while the value is still a float, which keeps the cast to int in range.
    const float balls =
        (zSize * xSize) *
        static_cast<float>(GameplayConfiguration::instance(*scene())->ballsPerSquare);
    howManyBallsCanBeSpawn = static_cast<int>(std::min(balls, static_cast<float>(kMaxBalls)));
    if (engine::Trace::enabled())
        engine::Trace::Event(
            "area", {{"xSize", xSize}, {"zSize", zSize}, {"capacity", howManyBallsCanBeSpawn}});
    StartCoroutine(SpawnBall());
}

void CloneBalls::ReleaseBall(engine::GameObject& ball) {
    if (auto* colour = ball.GetComponentInChildren<ChooseRandomColor>()) colour->PickColor();
    if (auto* sphere = ball.GetComponent<engine::SphereCollider>()) sphere->SetIsTrigger(false);
    engine::Ref<engine::Rigidbody> body(ball.GetComponent<engine::Rigidbody>());
    if (engine::Rigidbody* rb = body.get()) rb->SetIsKinematic(false);
    // Half a second of real time later the ball comes to rest where it is.
    ball.scene()->tweens().DelayedCall(
        ball, 0.5f, {.ignoreTimeScale = true, .onComplete = [body] {
                         if (engine::Rigidbody* rb = body.get()) {
                             // The drag is what stops the ball, since the constraint blocks
                             // rotation only.
                             rb->SetDrag(2000.0f);
                             rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
                         }
                     }});
}

engine::Routine CloneBalls::SpawnBall() {
    co_await engine::WaitForSeconds{0.1f};
    engine::GameObject* container = wall.get();
    auto* change = container ? container->GetComponent<ChangeWallTrigger>() : nullptr;
    // WinLevel::OnTriggerStay raises the flag before it calls CalculateArea; without it the
    // routine ends with no ball and no win.
    if (!change || !change->allBricksChanged) {
        StopAllCoroutines();
        co_return;
    }
    engine::Scene& scene = *this->scene();
    for (;;) {
        // Clones made during the waits count too and can carry the total past the capacity, hence
        // less-than and not an equality test.
        if (howManyBallsSpawned < howManyBallsCanBeSpawn) {
            engine::GameObject* ball =
                scene.Instantiate(*sphereToSpawn, transform()->position(),
                                  engine::Quaternion::identity(), transform());
            ReleaseBall(*ball);
            ++howManyBallsSpawned;
            if (engine::Trace::enabled())
                engine::Trace::Event("ballSpawned", {{"count", howManyBallsSpawned}});
            co_await engine::WaitForSeconds{0.25f};
        } else {
            if (ChooseAnimation* anim = playerAnimator.get()) anim->PlayAnimation(Animation::Win);
            WinLevel* win = winlevel.get();
            // Runs on this component, so the StopAllCoroutines below also ends it if it is still
            // going after the 1.5 seconds.
            if (win) StartCoroutine(win->SpawnConfetti());
            co_await engine::WaitForSeconds{1.5f};
            if (WinLevel* w = winlevel.get()) w->TriggerWin();
            StopAllCoroutines();
            co_return;
        }
    }
}

}  // namespace game
