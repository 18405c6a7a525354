#include "game/presentation/SinkLook.h"

#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/presentation/FloorCells.h"

namespace game {

namespace {
constexpr float kGravity = 9.81f;
// Far enough under the surface to be out of sight.
constexpr float kGone = 2.0f;
}  // namespace

void SinkLook::LateUpdate() {
    engine::GameObject& go = *gameObject();
    auto* mesh = go.GetComponent<engine::MeshRenderer>();
    if (!mesh || !mesh->enabled()) return;
    if (!floor) floor = FloorCells::Of(go);
    if (!floor) return;
    const engine::Transform& t = go.transform();
    const engine::Vector3 p = t.position();
    if (!sinking) {
        // A laid wall brick stands still at floor height; a tower brick counts once it falls.
        const auto* body = go.GetComponent<engine::Rigidbody>();
        const bool loose = go.CompareTag(Tags::WALL) || (body && !body->isKinematic());
        if (!loose || p.y > 0.01f || floor->HasFloor(p)) return;
        sinking = true;
        speed = startSpeed;
    }
    const float dt = engine::Time::deltaTime();
    speed += kGravity * 0.5f * dt;
    depth += speed * dt;
    const float lookY = p.y - depth;
    if (!splashed && lookY < floor->seaLevel) {
        splashed = true;
        if (splash && go.layer != Layers::WALL_INT) {
            engine::Scene& scene = *go.scene();
            engine::GameObject* s = scene.Instantiate(*splash, {p.x, floor->seaLevel, p.z},
                                                      engine::Quaternion::Euler(90, 0, 0));
            scene.Destroy(s, 1.0f);
        }
    }
    if (lookY < floor->seaLevel - kGone) {
        mesh->SetEnabled(false);
        return;
    }
    // The offset is in the brick's own units: turned and scaled with it.
    const engine::Vector3 local = t.rotation().inverse() * engine::Vector3{0.0f, -depth, 0.0f};
    const engine::Vector3 s = t.lossyScale();
    mesh->offset = {local.x / s.x, local.y / s.y, local.z / s.z};
}

}  // namespace game
