#pragma once

#include "engine/core/GameObject.h"
#include "engine/events/Messenger.h"
#include "game/core/GameState.h"
#include "game/gui/PanelNameID.h"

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

    /// The screen of the levels reached, opened from the menu.
    void OpenLevelSelectPanel();
    /// The settings popup over the menu or over the pause popup, and back to the one it came
    /// from.
    void OpenSettingsOverCurrent();
    void CloseSettingsToOrigin();
    /// The pause popup's actions: play on, play the level again from its start, or the menu.
    void ResumeFromPause();
    void RestartFromPause();
    void MenuFromPause();
    /// The back key, as players expect it: in play it pauses, in the pause popup it plays on, on
    /// an end card it goes to the menu, over the menu (settings, levels) back to the menu, and on
    /// the menu it does nothing (the application or the page is left from there).
    void OnBackKey();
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
    PanelNameID settingsFrom_ = PanelNameID::Menu;
    bool subscribed_ = false;
    engine::Messenger::ListenerId listener_ = 0;
};

}  // namespace game
