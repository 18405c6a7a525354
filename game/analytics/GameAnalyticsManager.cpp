#include "game/analytics/GameAnalyticsManager.h"

#include "engine/core/Scene.h"

namespace game {

void GameAnalyticsManager::Awake() {
    // One per scene: an instance left over from another scene does not count.
    if (!_instance || _instance->scene() != scene())
        _instance = engine::Ref<GameAnalyticsManager>(this);
    else if (_instance.get() != this)
        scene()->Destroy(this);  // the component only; its object stays
}

}  // namespace game
