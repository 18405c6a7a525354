#include "game/presentation/FallingFigure.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/presentation/FloorCells.h"

namespace game {

namespace {
constexpr float kGravity = 9.81f;
// How fast a figure lying on the floor stops sliding (per second), and how fast it sinks.
constexpr float kFriction = 5.0f;
constexpr float kSinkSpeed = 0.8f;
constexpr float kSinkTime = 2.5f;
}  // namespace

void FallingFigure::Update() {
    engine::GameObject& go = *gameObject();
    if (!floor) floor = FloorCells::Of(go);
    const float dt = engine::Time::deltaTime();
    engine::Vector3 p = go.transform().position();
    if (inSea) {
        // Slowly down and out of sight, drifting to a stop.
        velocity = velocity * std::exp(-2.0f * dt);
        velocity.y = -kSinkSpeed;
        p += velocity * dt;
        go.transform().SetPosition(p);
        if ((underFor += dt) > kSinkTime) go.scene()->Destroy(&go);
        return;
    }
    const float before = p.y;
    velocity.y -= kGravity * dt;
    p += velocity * dt;
    const bool overFloor = floor && floor->HasFloor(p);
    if (overFloor && p.y <= 0.0f && before >= -0.05f) {
        // On the island: it lies where it lands and slides to a stop.
        p.y = 0.0f;
        velocity.y = 0.0f;
        const float keep = std::exp(-kFriction * dt);
        velocity.x *= keep;
        velocity.z *= keep;
    } else if (floor && !overFloor && p.y < floor->seaLevel) {
        inSea = true;
        velocity = {velocity.x * 0.2f, 0.0f, velocity.z * 0.2f};
        if (splash) {
            engine::Scene& scene = *go.scene();
            engine::GameObject* s = scene.Instantiate(*splash, {p.x, floor->seaLevel, p.z},
                                                      engine::Quaternion::Euler(90, 0, 0));
            scene.Destroy(s, 1.0f);
        }
    }
    go.transform().SetPosition(p);
}

}  // namespace game
