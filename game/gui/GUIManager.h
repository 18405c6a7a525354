#pragma once

#include "engine/core/GameObject.h"
#include "engine/events/Messenger.h"
#include "game/core/GameState.h"

namespace game {

/// Turns game-state changes into panel changes, offers the open and close operations of single
/// panels, the input lock after a button press and the switch that hides the whole GUI. One per
/// scene; it needs a canvas group on its own object (and adds one).
class GUIManager final : public engine::Behaviour<GUIManager> {
public:
    static inline engine::Ref<GUIManager> instance;

    /// Handler of "PreGameStateChange": opens the panel of the new state.
    void OnGameStatePreChange(GameState newGameState, GameState previousGameState);

    void OpenMenuPanel();
    void OpenGameplayPanel();
    void OpenPausePanel();
    void OpenSettingsPanel();
    void OpenGameOverWinPanel();
    void OpenGameOverLoosePanel();
    void CloseSettingsPanel();
    void ClosePausePanel();
    void CloseGameOverWinPanel();
    /// Locks UI input for a moment (panels forward their buttons' clicks here).
    void ButtonOnClick();
    /// Alpha 1 or 0 on the manager's canvas group from GUIConfiguration's GuiVisible; input is
    /// left as it is.
    void OnGUIChangeVisibility();

    GUIManager() = default;
    // A copy is a new manager: it subscribes on its own when enabled.
    GUIManager(const GUIManager& o) : engine::Behaviour<GUIManager>(o) {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
    engine::Messenger::ListenerId listener_ = 0;
};

}  // namespace game
