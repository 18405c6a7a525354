#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace game {

/// Switches all UI input off for a moment after a button press, by disabling the event system on
/// its own object. One per scene.
class GUIEventSystemLock final : public engine::Behaviour<GUIEventSystemLock> {
public:
    static inline engine::Ref<GUIEventSystemLock> instance;

    /// Seconds of a timed lock.
    float lockTimer = 0.2f;
    bool locked = false;

    /// Locks for lockTimer seconds of game time, unless a lock already holds.
    void LockForTime();
    void Unlock();
    /// Locks until Unlock.
    void Lock();

    void Awake() override;
    void RemapReferences(const engine::ObjectRemap& remap) override { es = remap(es); }

private:
    void SetEventSystem(bool on);
    engine::Ref<engine::EventSystem> es;
};

}  // namespace game
