/*
 * Maps game states to panels: a messenger listener hears of the coming state and opens the
 * matching panel through GUISystem. The button and back key handlers work from the other side,
 * moving panels and asking the game manager to pause, resume, restart or go to the menu. GUISystem
 * and the game manager are looked up at each use, and when one is absent its half of the action is
 * skipped. settingsFrom_ remembers the panel the settings were opened over, so that closing them
 * can lead back there.
 */
#include "game/gui/GUIManager.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameManager.h"
#include "game/core/Message.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUISystem.h"
#include "game/gui/GuiSettings.h"

namespace game {

namespace {
GUISystem* Panels() {
    return GUISystem::instance.get();
}
}  // namespace

void GUIManager::Awake() {
    // The first manager stays; a later one removes its whole object and must return at once,
    // without touching its members again.
    if (instance && instance.get() != this) {
        scene()->DestroyImmediate(gameObject());
        return;
    }
    instance = engine::Ref<GUIManager>(this);
    if (!GetComponent<engine::CanvasGroup>()) gameObject()->AddComponent<engine::CanvasGroup>();
    GUIConfiguration::SetGuiVisibilityHandler(this, [this] { OnGUIChangeVisibility(); });
}

void GUIManager::OnEnable() {
    // A second subscription would overwrite listener_, and the first listener could then no longer
    // be removed.
    if (subscribed_) return;
    listener_ = scene()->messenger().AddListener<GameState, GameState>(
        Message::PreGameStateChange,
        std::function<void(GameState, GameState)>(
            [this](GameState next, GameState previous) { OnGameStatePreChange(next, previous); }));
    subscribed_ = true;
}

void GUIManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    // The messenger may have been cleared meanwhile; removing from a forgotten name is an error.
    engine::Messenger& messenger = scene()->messenger();
    if (messenger.HasListeners(Message::PreGameStateChange))
        messenger.RemoveListener<GameState, GameState>(Message::PreGameStateChange, listener_);
}

void GUIManager::Start() {
    // Applies the current setting once; later changes come through the handler set in Awake.
    OnGUIChangeVisibility();
}

// The gameplay panel opens at PreGameplay, so it is already on its way when Gameplay follows; that
// state and the two others at the end leave the panels as they are.
void GUIManager::OnGameStatePreChange(GameState newGameState, GameState /*previousGameState*/) {
    switch (newGameState) {
        case GameState::Settings:
            OpenSettingsPanel();
            break;
        case GameState::PreGameplay:
            OpenGameplayPanel();
            break;
        case GameState::Pause:
            OpenPausePanel();
            break;
        case GameState::Menu:
            OpenMenuPanel();
            break;
        case GameState::GameOverWin:
            OpenGameOverWinPanel();
            break;
        case GameState::GameOverLose:
            OpenGameOverLoosePanel();
            break;
        case GameState::SplashScreen:
        case GameState::Gameplay:
        case GameState::PostGameplay:
            break;
    }
}

void GUIManager::OpenMenuPanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::Menu, true, true);
}

void GUIManager::OpenGameplayPanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::Gameplay, true, true);
}

// The popups, pause and settings, pass false as the second argument where the screens opened in
// this class pass true.
void GUIManager::OpenPausePanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::Pause, false, true);
}

void GUIManager::OpenSettingsPanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::Settings, false, true);
}

void GUIManager::OpenGameOverWinPanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::GameoverWin, true, true);
}

void GUIManager::OpenGameOverLoosePanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::GameoverLose, true, true);
}

void GUIManager::CloseSettingsPanel() {
    if (GUISystem* s = Panels()) {
        s->ClosePanelSafe(PanelNameID::Settings, false);
        s->OpenPanel(PanelNameID::Menu, true, true);
    }
}

void GUIManager::ClosePausePanel() {
    if (GUISystem* s = Panels()) {
        s->ClosePanelSafe(PanelNameID::Pause, false);
        s->OpenPanel(PanelNameID::Gameplay, true, true);
    }
}

void GUIManager::CloseGameOverWinPanel() {
    if (GUISystem* s = Panels()) s->ClosePanel(PanelNameID::GameoverWin, true);
}

void GUIManager::OpenLevelSelectPanel() {
    if (GUISystem* s = Panels()) s->OpenPanel(PanelNameID::LevelSelect, true, true);
}

void GUIManager::OpenSettingsOverCurrent() {
    // Read before the settings open, because opening them makes Settings the current panel and the
    // origin would be lost.
    if (GUISystem* s = Panels()) settingsFrom_ = s->currentPanel;
    OpenSettingsPanel();
}

void GUIManager::CloseSettingsToOrigin() {
    // Any origin other than the pause popup leads back to the menu. From the pause popup, the
    // settings close and the popup opens again, with no call to the game manager, so the game
    // stays paused.
    if (settingsFrom_ != PanelNameID::Pause) {
        CloseSettingsPanel();
        return;
    }
    if (GUISystem* s = Panels()) s->ClosePopup(PanelNameID::Settings);
    OpenPausePanel();
}

namespace {
// The scene's game manager, without making one in a scene that has none (a GUI on its own).
GameManager* manager(engine::Scene& scene) {
    return scene.FindObjectOfType<GameManager>();
}
}  // namespace

void GUIManager::ResumeFromPause() {
    ClosePausePanel();
    if (GameManager* gm = manager(*scene())) gm->ResumeGame();
}

void GUIManager::RestartFromPause() {
    // Closed here, not left to the level start: a popup still fading in is not closed with the
    // others.
    if (GUISystem* s = Panels()) s->ClosePopup(PanelNameID::Pause);
    if (GameManager* gm = manager(*scene())) gm->RestartLevel();
}

// Opens no panel itself: OnGameStatePreChange opens the menu when the Menu state is announced.
void GUIManager::MenuFromPause() {
    if (GUISystem* s = Panels()) s->ClosePopup(PanelNameID::Pause);
    // The level stays frozen under the menu; the next start makes it anew.
    if (GameManager* gm = manager(*scene())) gm->GoToMenu();
}

// Goes by the current panel, not by the game state, since the settings can lie over a paused game.
// There the first press returns to the pause popup, and the next one, with Pause current again,
// resumes play.
void GUIManager::OnBackKey() {
    GUISystem* s = Panels();
    if (!s) return;
    GameManager* gm = manager(*scene());
    switch (s->currentPanel) {
        case PanelNameID::Menu:
            break;
        case PanelNameID::Settings:
            CloseSettingsToOrigin();
            break;
        case PanelNameID::LevelSelect:
            OpenMenuPanel();
            break;
        case PanelNameID::Pause:
            ResumeFromPause();
            break;
        case PanelNameID::Gameplay:
            // Pausing goes through the game manager alone; the popup follows from the announced
            // Pause state.
            if (gm) gm->PauseGame();
            break;
        case PanelNameID::GameoverWin:
        case PanelNameID::GameoverLose:
            if (gm) gm->GoToMenu();
            break;
    }
}

void GUIManager::ButtonOnClick() {
    if (GUIEventSystemLock* lock = GUIEventSystemLock::instance.get()) lock->LockForTime();
}

void GUIManager::OnGUIChangeVisibility() {
    engine::CanvasGroup* cg = GetComponent<engine::CanvasGroup>();
    // Covers a canvas group that is missing when the visibility changes, so the alpha has
    // somewhere to go.
    if (!cg) cg = gameObject()->AddComponent<engine::CanvasGroup>();
    cg->alpha = GuiSettings(*scene()).GuiVisible ? 1.0f : 0.0f;
}

}  // namespace game
