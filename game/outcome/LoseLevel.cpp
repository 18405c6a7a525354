/*
 * Plays out a loss once the character or a wall brick enters the trigger. OnTriggerEnter reports
 * the reason to GameManager at once, stops the character riding its tower, hands the tower's
 * bricks over to physics and starts LoseLevelDelay, which ends the level after the collapse. Awake
 * looks up the character, its movement component and the ceiling beforehand, and the handlers
 * allow for each of them being null.
 */
#include "game/outcome/LoseLevel.h"
#include "game/core/ObjectNames.h"

#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/Tags.h"
#include "game/movement/ChooseAnimation.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/ChangeWallTrigger.h"
#include "game/tower/UpdateTopPosition.h"

namespace game {

void LoseLevel::Awake() {
    engine::Scene& scene = *this->scene();
    player = scene.FindWithTag(Tags::PLAYER);
    ceiling = scene.Find(ObjectNames::CEILING);
    if (engine::GameObject* p = player.get()) stopBall = p->GetComponent<StopBallOnObstacle>();
}

void LoseLevel::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* entering = other.gameObject();
    if (!entering || !(entering->CompareTag(Tags::PLAYER) || entering->CompareTag(Tags::WALL)))
        return;
    engine::GameObject* p = player.get();
    // The loss is certain now; the level ends once the tower has tumbled.
    const bool overTheEdge =
        entering->CompareTag(Tags::PLAYER) || (stopBall && stopBall->losingSlide());
    // A wall brick also counts as Fell when the slide under way is a losing one; otherwise it
    // gives IntoWater.
    GameManager::instance(*this->scene())
        ->NoteLoss(overTheEdge ? LossReason::Fell : LossReason::IntoWater);
    if (engine::GameObject* c = ceiling.get()) c->SetActive(false);
    if (p) {
        if (auto* anim = p->GetComponent<ChooseAnimation>()) anim->PlayAnimation(Animation::Death);
        // WinLevel::OnTriggerStay does not take a wall for closed while this component is
        // disabled, so this also keeps the loss from turning into a win.
        if (auto* ride = p->GetComponent<UpdateTopPosition>()) ride->SetEnabled(false);
        if (auto* rb = p->GetComponent<engine::Rigidbody>())
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        if (auto* tower = p->GetComponent<TowerOfBricksManager>())
            listOfTowerBricks = tower->listOfTowerBricks;
    }
    if (auto* change = entering->GetComponentInParent<ChangeWallTrigger>()) change->ChangeTrigger();

    engine::Scene& scene = *this->scene();
    for (size_t i = 0; i < listOfTowerBricks->size(); ++i) {
        engine::GameObject* brick = (*listOfTowerBricks)[i].get();
        if (!brick) continue;
        auto* rb = brick->GetComponent<engine::Rigidbody>();
        if (rb) {
            rb->SetIsKinematic(false);
            rb->SetUseGravity(true);
        }
        // A tween left running would go on moving the brick against the physics.
        scene.tweens().Kill(*brick);
        if (!rb) continue;
        // The first brick in the list gets a spin but no push.
        if (i > 0) {
            const float a = engine::Random::Range(0.0f, 0.02f);
            const float b = engine::Random::Range(0.0f, 0.02f);
            rb->AddForce({a, 0.0f, b});
        }
        const float c = engine::Random::Range(0.0f, 0.02f);
        const float d = engine::Random::Range(0.0f, 0.02f);
        const float e = engine::Random::Range(0.0f, 0.02f);
        rb->AddTorque({c, d, e});
    }
    StartCoroutine(LoseLevelDelay());
}

engine::Routine LoseLevel::LoseLevelDelay() {
    // Read before the wait, so later changes to the count do not alter the delay: 20 bricks at 0.1
    // seconds each wait 2 seconds.
    const int bricks = stopBall ? stopBall->brickCounter : 0;
    co_await engine::WaitForSeconds{GameplayConfiguration::instance(*scene())->failScreenTime *
                                    static_cast<float>(bricks)};
    GameManager::instance(*scene())->OnLevelLose();
    // Later entries may have started delays of their own; the first to finish cancels them.
    StopAllCoroutines();
}

}  // namespace game
