/*
 * Connects a component to the scene that runs it: active state, enabling, routines and delayed
 * calls go through the owning GameObject to its Scene and that scene's scheduler. On a template,
 * enabling only changes the flag, and new routines and delayed calls are refused.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    // Needs an owning object, unlike scene(), which returns null without one.
    return &gameObject_->transform();
}

Scene* Component::scene() const {
    return gameObject_ ? gameObject_->scene() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy() &&
           !gameObject_->isTemplate();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Scene* s = scene();
    // The flag is already stored, so on an inactive object it takes effect when the object is next
    // activated.
    if (!s || !gameObject_ || gameObject_->isTemplate() || !gameObject_->activeInHierarchy())
        return;
    if (value)
        s->enableComponent(this);
    else
        s->disableComponent(this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // enabled_ is not tested: a disabled component on an active object may still start routines.
    // On refusal the Routine parameter destroys its suspended coroutine before any of it has run,
    // and the returned id is 0.
    if (!gameObject_ || gameObject_->isTemplate() || !gameObject_->activeInHierarchy() ||
        destroying_) {
        Log::Warning("Component::StartCoroutine(): \"" +
                     (gameObject_ ? gameObject_->name : std::string("?")) +
                     "\" is inactive; the routine was not started");
        return {};
    }
    return {scene()->scheduler().Start(*this, std::move(routine))};
}

void Component::StopCoroutine(RoutineId id) {
    if (Scene* s = scene()) s->scheduler().Stop(*this, id.value);
}

void Component::StopAllCoroutines() {
    if (Scene* s = scene()) s->scheduler().StopAll(*this);
}

void Component::Invoke(std::function<void()> call, float delaySeconds) {
    // Unlike StartCoroutine(), this accepts a call while the object is inactive.
    if (Scene* s = scene(); s && !gameObject_->isTemplate())
        s->scheduler().Invoke(*this, std::move(call), delaySeconds);
}

void Component::CancelInvoke() {
    if (Scene* s = scene()) s->scheduler().CancelInvokes(*this);
}

}  // namespace engine
