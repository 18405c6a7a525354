#include "game/analytics/FacebookManager.h"

#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace game {

void FacebookManager::Awake() {
    // One per scene: an instance left over from another scene does not count.
    if (!_instance || _instance->scene() != scene())
        _instance = engine::Ref<FacebookManager>(this);
    else if (_instance.get() != this)
        scene()->Destroy(this);  // the component only; its object stays
}

void FacebookManager::TutorialDoneEvent() {
    engine::Log::Info("FACEBOOK: TutorialDoneEvent");
}

void FacebookManager::TutorialDoneEvent(int /*lvl*/) {
    engine::Log::Info("FACEBOOK: LevelDone");
}

void FacebookManager::OnHideVollo(bool isVolloShown) {
    engine::Log::Info("FACEBOOK: OnHideVollo");
    scene()->time().timeScale = isVolloShown ? 1.0f : 0.0f;
}

}  // namespace game
