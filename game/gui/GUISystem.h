#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/gui/PanelNameID.h"

namespace game {

class GUIPanel;

/// The scene's registry of GUI panels: opens and closes them by id, keeps the history for back
/// navigation and hands the back key to the GUI manager.
class GUISystem final : public engine::Behaviour<GUISystem> {
public:
    /// The registry; taken by the first GUISystem created in the scene.
    static inline engine::Ref<GUISystem> instance;

    /// Registered panels in registration order; the scene may list panels here in advance.
    std::vector<engine::Ref<GUIPanel>> allGuiPanels;
    PanelNameID currentPanel = PanelNameID::Menu;
    /// Oldest first. Starts empty whatever the designer put here.
    std::vector<PanelNameID> panelHistory;

    void ReportNewPanel(GUIPanel* panel);

    void OpenPanel(PanelNameID _openPanel, bool addToHistory, bool closeOtherPanels);
    void OpenPanel(int panelID) { OpenPanel(static_cast<PanelNameID>(panelID), true, false); }
    void OpenPopup(int panelID) { OpenPopup(static_cast<PanelNameID>(panelID)); }
    void OpenPopup(PanelNameID panelID) { OpenPanel(panelID, false, true); }

    void ClosePanel(PanelNameID _closePanel, bool removeFromHistory);
    void ClosePanelSafe(PanelNameID _closePanel, bool removeFromHistory) {
        ClosePanel(_closePanel, removeFromHistory);
    }
    void ClosePanel(int panelID) { ClosePanel(static_cast<PanelNameID>(panelID), true); }
    void ClosePopup(int panelID) { ClosePopup(static_cast<PanelNameID>(panelID)); }
    void ClosePopup(PanelNameID panelID) { ClosePanel(panelID, false); }

    /// Back navigation through the history: shows the entry under its top, or the menu. The back
    /// key does not use it (GUIManager::OnBackKey): the history keeps screens of levels that
    /// are gone.
    void OpenLastPanel();
    /// Every panel is either fully shown or fully hidden: no fade is under way.
    bool Settled() const;
    /// The entry under the top; the only entry; or Menu for an empty history.
    PanelNameID GetLastFromHistory() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;

    void Awake() override;
    void Update() override;

private:
    void ClosePanelBut(PanelNameID panelID);
    void AddToHistory(PanelNameID openPanel);
    void RemoveFromHistory(PanelNameID closePanel);

    bool physicalBackButtonEnable = true;
};

}  // namespace game
