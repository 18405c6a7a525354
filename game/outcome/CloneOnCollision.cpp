#include "game/outcome/CloneOnCollision.h"
#include "game/core/ObjectNames.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/core/Tags.h"
#include "game/outcome/CloneBalls.h"

namespace game {

void CloneOnCollision::Awake() {
    // The spawner makes every ball under its own object, so a new ball finds it as its parent
    // instead of searching the scene by tag; a ball made anywhere else still searches.
    engine::Transform* parent = transform()->parent();
    engine::GameObject* spot = parent ? parent->gameObject() : nullptr;
    if (!spot || !spot->CompareTag(Tags::CLONE_SPOT) || !spot->GetComponent<CloneBalls>())
        spot = scene()->FindWithTag(Tags::CLONE_SPOT);
    if (spot) cloneBalls = spot->GetComponent<CloneBalls>();
}

void CloneOnCollision::OnCollisionEnter(const engine::Collision& collision) {
    CloneBalls* spawner = cloneBalls.get();
    if (!collision.gameObject || !collision.gameObject->CompareTag(Tags::CLONE_BALL)) return;
    if (!spawnOnce || !spawner || spawner->howManyBallsSpawned >= spawner->howManyBallsCanBeSpawn)
        return;
    StartCoroutine(CloneBall());
}

engine::Routine CloneOnCollision::CloneBall() {
    co_await engine::WaitForSeconds{0.05f};
    engine::Scene& scene = *this->scene();
    CloneBalls* spawner = cloneBalls.get();
    if (spawner) {
        // A tenth of a millimetre off its parent, in a random direction across the floor: a
        // copy exactly on its parent is pushed apart along x only, and the pile grows as a band.
        const float turn = engine::Random::Range(0.0f, 6.2831853f);
        const engine::Vector3 nudge{kCloneOffset * std::cos(turn), 0.0f,
                                    kCloneOffset * std::sin(turn)};
        engine::GameObject* copy =
            scene.Instantiate(*gameObject(), transform()->position() + nudge,
                              engine::Quaternion::identity(), spawner->transform());
        copy->name = ObjectNames::CLONED_BALL;
        CloneBalls::ReleaseBall(*copy);
        ++spawner->howManyBallsSpawned;
        if (engine::Trace::enabled())
            engine::Trace::Event("ballCloned", {{"count", spawner->howManyBallsSpawned}});
    }
    spawnOnce = false;
    StopAllCoroutines();
}

}  // namespace game
