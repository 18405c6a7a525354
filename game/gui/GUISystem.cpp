/*
 * Opens and closes registered panels by id and keeps a stack of ids for going back. A panel enters
 * the list through ReportNewPanel, or is listed in the scene beforehand. Opening shows each match,
 * makes it current and then, if asked, hides the others and pushes the id on the history. Closing
 * hides the match and takes the new current panel from the history before the id is popped. The
 * loops skip entries whose reference is null.
 */
#include "game/gui/GUISystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "game/gui/GUIManager.h"
#include "game/gui/GUIPanel.h"
#include "game/gui/GuiSettings.h"

namespace game {

namespace {
void tracePanel(PanelNameID id, const char* action) {
    if (engine::Trace::enabled())
        engine::Trace::Event("panel", {{"panel", ToString(id)}, {"action", action}});
}
}  // namespace

void GUISystem::Awake() {
    // A second GUISystem destroys its own object and leaves before it touches the shared
    // reference, so the first one stays registered.
    if (instance && instance.get() != this) {
        scene()->Destroy(gameObject());
        return;
    }
    instance = engine::Ref<GUISystem>(this);
    panelHistory = {};
    physicalBackButtonEnable = GuiSettings(*scene()).physicalBackButtonEnable;
}

void GUISystem::RemapReferences(const engine::ObjectRemap& remap) {
    for (auto& p : allGuiPanels) p = remap(p);
}

void GUISystem::Update() {
    // The GUI manager knows what the back key does on each screen; the history would show
    // screens of levels that are gone.
    if (physicalBackButtonEnable && scene()->input().GetKeyDown(engine::KeyCode::Escape))
        if (GUIManager* manager = GUIManager::instance.get()) manager->OnBackKey();
}

void GUISystem::ReportNewPanel(GUIPanel* panel) {
    if (!panel) return;
    // The scene may already list this panel; a second entry would make each open and close run
    // twice on it.
    const bool known = std::any_of(allGuiPanels.begin(), allGuiPanels.end(),
                                   [&](const engine::Ref<GUIPanel>& p) { return p == panel; });
    if (known) return;
    allGuiPanels.emplace_back(panel);
    engine::Log::Info("NewPanelReported: " + ToString(panel->nameID));
}

void GUISystem::OpenPanel(PanelNameID _openPanel, bool addToHistory, bool closeOtherPanels) {
    // By index: a panel's show event may register another panel while the loop runs.
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        if (!panel || panel->nameID != _openPanel) continue;
        engine::Log::Info("Open " + ToString(_openPanel));
        tracePanel(_openPanel, "open");
        panel->ShowPanel();
        currentPanel = _openPanel;
        if (closeOtherPanels) ClosePanelBut(_openPanel);
        if (addToHistory) AddToHistory(_openPanel);
    }
}

void GUISystem::ClosePanelBut(PanelNameID panelID) {
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        // Also one still fading in: left up, it would stay over the panel that replaced it.
        if (!panel || panel->nameID == panelID || !(panel->isPanelVisible || panel->isShowing()))
            continue;
        engine::Log::Info("Close " + ToString(panel->nameID));
        tracePanel(panel->nameID, "close");
        panel->HidePanel();
    }
}

void GUISystem::ClosePanel(PanelNameID _closePanel, bool removeFromHistory) {
    for (size_t i = 0; i < allGuiPanels.size(); ++i) {
        GUIPanel* panel = allGuiPanels[i].get();
        if (!panel || panel->nameID != _closePanel) continue;
        engine::Log::Info("Close " + ToString(_closePanel));
        tracePanel(_closePanel, "close");
        panel->HidePanel();
        // Read before the pop below: with a history of Menu, Gameplay, closing Gameplay gives
        // Menu, the entry under the top.
        currentPanel = GetLastFromHistory();
        if (removeFromHistory) RemoveFromHistory(_closePanel);
    }
}

void GUISystem::AddToHistory(PanelNameID openPanel) {
    // Menu is the root, so reaching it drops what came before: Menu, Gameplay and then Menu leaves
    // just one Menu.
    if (openPanel == PanelNameID::Menu) panelHistory.clear();
    panelHistory.push_back(openPanel);
}

void GUISystem::RemoveFromHistory(PanelNameID closePanel) {
    // Pops only when the id is on top; a panel closed from deeper in the stack keeps its entry.
    if (!panelHistory.empty() && panelHistory.back() == closePanel) panelHistory.pop_back();
}

PanelNameID GUISystem::GetLastFromHistory() const {
    if (panelHistory.size() >= 2) return panelHistory[panelHistory.size() - 2];
    if (panelHistory.size() == 1) return panelHistory.front();
    return PanelNameID::Menu;
}

void GUISystem::OpenLastPanel() {
    const size_t n = panelHistory.size();
    if (n >= 2) {
        const PanelNameID entry = panelHistory[n - 2];
        // The pop leaves the entry to show on top, so OpenPanel is told not to add it again.
        panelHistory.pop_back();
        OpenPanel(entry, false, false);
        return;
    }
    OpenPanel(PanelNameID::Menu, false, false);
    if (n == 1) panelHistory.clear();
}

bool GUISystem::Settled() const {
    for (const engine::Ref<GUIPanel>& p : allGuiPanels) {
        const GUIPanel* panel = p.get();
        // A panel without a view or a canvas group has no fade to judge and does not hold the
        // answer back.
        if (!panel || !panel->canvasGroup() || !panel->viewObject()) continue;
        const bool active = panel->viewObject()->activeSelf();
        const float alpha = panel->canvasGroup()->alpha;
        // Shown means active, alpha 1 and visible; hidden means inactive, alpha 0 and not visible.
        // A mix, such as active with alpha 0.4, counts as a fade under way.
        if (!(active && alpha == 1.0f && panel->isPanelVisible) &&
            !(!active && alpha == 0.0f && !panel->isPanelVisible))
            return false;
    }
    return true;
}

}  // namespace game
