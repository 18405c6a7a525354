#include "game/presentation/FigureLook.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/core/ObjectNames.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/FallingFigure.h"
#include "game/tower/TowerOfBricksManager.h"
#include "game/tower/UpdateTopPosition.h"

namespace game {

using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265f;
// The figure is thrown up a little as the tower goes from under it.
constexpr float kThrowUp = 1.0f;
// The share of the top's speed the figure keeps as it goes.
constexpr float kThrowShare = 0.5f;
}  // namespace

void FigureLook::Awake() {
    move = GetComponent<StopBallOnObstacle>();
    ride = GetComponent<UpdateTopPosition>();
    tower = GetComponent<TowerOfBricksManager>();
    figure = GetComponent<engine::MeshRenderer>();
    body = GetComponent<engine::Rigidbody>();
    drawnBefore = transform()->position();
}

void FigureLook::LateUpdate() {
    engine::MeshRenderer* mesh = figure.get();
    StopBallOnObstacle* m = move.get();
    if (handedOver || !mesh || !m) return;
    const float dt = engine::Time::deltaTime();
    const engine::Transform& t = *transform();
    const Vector3 here = t.position();

    UpdateTopPosition* r = ride.get();
    if (!r || !r->enabled()) {
        // Thrown off with the speed the top of the tower had before it gave way.
        handOver(drawnBefore);
        return;
    }
    const TowerOfBricksManager* bricks = tower.get();
    engine::GameObject* top = bricks ? bricks->Top() : nullptr;
    if (top) {
        const Vector3 p = top->transform().position();
        if (topSeen && dt > 0.0f) topVelocity = (p - lastTop) / dt;
        lastTop = p;
        topSeen = true;
    }

    Vector3 drawn = here;
    if (top) {
        // On its top brick, where the ride is going: the body's smoothing trails it across by a
        // couple of units on a slide, out over the cells behind the tower.
        float height = here.y;
        const engine::Rigidbody* b = body.get();
        if (b && !b->isKinematic()) {
            // The ride's own smoothing of the height, without the pull of gravity on the body.
            if (!riding) {
                riding = true;
                rideHeight = here.y;
            }
            rideHeight =
                Vector3::SmoothDamp({0.0f, rideHeight, 0.0f},
                                    {0.0f, 0.5f * static_cast<float>(m->brickCounter), 0.0f},
                                    rideVelocity, r->damp, dt)
                    .y;
            height = rideHeight;
        }
        drawn = {lastTop.x, height, lastTop.z};
    }

    if (m->bumps() != bumpsSeen) {
        bumpsSeen = m->bumps();
        bumpElapsed = 0.0f;
        bumpDirection = ToVector(m->directionMoving);
    }
    if (bumpElapsed >= 0.0f) {
        bumpElapsed += dt;
        const float k = bumpElapsed / bumpTime;
        if (k >= 1.0f)
            bumpElapsed = -1.0f;
        else
            // Out fast, back a little slower.
            drawn += bumpDirection * (bumpReach * std::sin(kPi * std::sqrt(k)));
    }
    drawnBefore = drawn;
    mesh->offset = t.rotation().inverse() * (drawn - here);
}

void FigureLook::handOver(const Vector3& at) {
    handedOver = true;
    engine::MeshRenderer* mesh = figure.get();
    engine::Scene& scene = *this->scene();
    if (const engine::GameObject* s = standIn.get()) {
        // Under the level, so that it goes with it.
        engine::Transform* level = transform();
        while (level->parent()) level = level->parent();
        engine::GameObject* copy = scene.Instantiate(*s, at, transform()->rotation(), level);
        if (auto* fall = copy->GetComponent<FallingFigure>())
            fall->velocity = {topVelocity.x * kThrowShare, kThrowUp, topVelocity.z * kThrowShare};
        auto* mine = GetComponent<engine::Animator>();
        if (auto* its = copy->GetComponent<engine::Animator>(); its && mine)
            its->Play(mine->currentState());
        if (auto* look = copy->GetComponent<engine::MeshRenderer>(); look && mesh)
            look->material = mesh->material;
        if (mesh) mesh->SetEnabled(false);
    }
    if (engine::GameObject* rig = scene.Find(ObjectNames::CAMERA_RIG))
        if (auto* shake = rig->GetComponent<CameraShake>()) shake->Kick(1.0f);
}

}  // namespace game
