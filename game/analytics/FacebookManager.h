#pragma once

#include "engine/core/Component.h"

namespace game {

/// App events for the social network's analytics. The library is never set up; only the log
/// lines and the time-scale handler do anything.
class FacebookManager final : public engine::Behaviour<FacebookManager> {
public:
    /// The first one created in the scene (set in Awake).
    static FacebookManager* instance() { return _instance.get(); }

    void Awake() override;
    void Start() override {}

    void TutorialDoneEvent();
    void TutorialDoneEvent(int lvl);
    /// End of the library's set-up.
    void OnInitComplete() {}
    /// The library's own screens cover the game (false) or give it back (true): game time stops
    /// while they cover it.
    void OnHideVollo(bool isVolloShown);

private:
    inline static engine::Ref<FacebookManager> _instance;
};

}  // namespace game
