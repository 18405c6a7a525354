#include "game/gui/GUIEventSystemLock.h"

#include "engine/core/Scene.h"

namespace game {

void GUIEventSystemLock::Awake() {
    if (instance && instance.get() != this) {
        scene()->Destroy(gameObject());
        return;
    }
    instance = engine::Ref<GUIEventSystemLock>(this);
    es = engine::Ref<engine::EventSystem>(GetComponent<engine::EventSystem>());
}

void GUIEventSystemLock::SetEventSystem(bool on) {
    if (engine::EventSystem* e = es.get()) e->SetEnabled(on);
}

void GUIEventSystemLock::LockForTime() {
    if (locked) return;
    locked = true;
    SetEventSystem(false);
    // Not cancelled by a later Unlock or Lock: when it comes, it frees input whatever holds it.
    // Real time: a button that pauses the game stops the game's clock.
    const engine::Ref<GUIEventSystemLock> self(this);
    scene()->tweens().DelayedCall(*this, lockTimer, {.ignoreTimeScale = true, .onComplete = [self] {
                                                         if (auto* l = self.get()) l->Unlock();
                                                     }});
}

void GUIEventSystemLock::Unlock() {
    locked = false;
    SetEventSystem(true);
}

void GUIEventSystemLock::Lock() {
    locked = true;
    SetEventSystem(false);
}

}  // namespace game
