#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GUIConfiguration.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUIManager.h"
#include "game/gui/GUIPanel.h"
#include "game/gui/GUISystem.h"
#include "support/Frames.h"

namespace game {
// Failure messages name the ids.
inline void PrintTo(PanelNameID id, std::ostream* os) {
    *os << ToString(id);
}
}  // namespace game

namespace gui_test {

using game::PanelNameID;

/// The GUI configuration values a test sets.
struct Timings {
    float showScreenTime = 0.7f, hideScreenTime = 0.7f, showPopupTime = 0.7f, hidePopusTime = 0.7f;
    bool physicalBackButtonEnable = true;
    bool GuiVisible = true;
};

/// A scene with a canvas, an event system with its lock, the GUI manager and the panel system
/// with one plain panel per id (each fading a "View" child), listed in advance. Every panel event
/// writes "<Event> <id>" into `events`.
struct GuiScene {
    engine::Scene scene;
    engine::LogCapture log;
    engine::GameObject* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    game::GUIEventSystemLock* lock = nullptr;
    game::GUIManager* manager = nullptr;
    game::GUISystem* system = nullptr;
    std::map<PanelNameID, game::GUIPanel*> panels;
    std::vector<std::string> events;

    explicit GuiScene(Timings t = {}, std::vector<PanelNameID> ids = {
                                          PanelNameID::Menu, PanelNameID::Settings,
                                          PanelNameID::Gameplay, PanelNameID::GameoverWin,
                                          PanelNameID::GameoverLose, PanelNameID::Pause}) {
        auto cfg = std::make_unique<game::GUIConfiguration>();
        cfg->showScreenTime = t.showScreenTime;
        cfg->hideScreenTime = t.hideScreenTime;
        cfg->showPopupTime = t.showPopupTime;
        cfg->hidePopusTime = t.hidePopusTime;
        cfg->physicalBackButtonEnable = t.physicalBackButtonEnable;
        cfg->GuiVisible = t.GuiVisible;
        game::GUIConfiguration::SetInstance(std::move(cfg));

        // Built switched off, then switched on at once: Awake runs in hierarchy order.
        canvas = scene.CreateGameObject("Canvas");
        canvas->SetActive(false);
        canvas->AddComponent<engine::Canvas>();
        eventSystem = canvas->AddComponent<engine::EventSystem>();
        lock = canvas->AddComponent<game::GUIEventSystemLock>();
        engine::GameObject* gm = scene.CreateGameObject("GUIManager", &canvas->transform());
        manager = gm->AddComponent<game::GUIManager>();
        system =
            scene.CreateGameObject("GUISystem", &gm->transform())->AddComponent<game::GUISystem>();
        for (PanelNameID id : ids) {
            game::GUIPanel* p = AddPanel(id, &gm->transform());
            system->allGuiPanels.emplace_back(p);
        }
        canvas->SetActive(true);
        testing_support::StepFrames(scene, 1);
    }

    game::GUIPanel* AddPanel(PanelNameID id, engine::Transform* parent) {
        engine::GameObject* go = scene.CreateGameObject(game::ToString(id), parent);
        scene.CreateGameObject("View", &go->transform())->AddComponent<engine::CanvasGroup>();
        game::GUIPanel* p = go->AddComponent<game::GUIPanel>();
        p->nameID = id;
        const std::string name = game::ToString(id);
        p->PreShowEvent.AddListener([this, name] { events.push_back("PreShow " + name); });
        p->PostShowEvent.AddListener([this, name] { events.push_back("PostShow " + name); });
        p->PreHideEvent.AddListener([this, name] { events.push_back("PreHide " + name); });
        p->PostHideEvent.AddListener([this, name] { events.push_back("PostHide " + name); });
        panels[id] = p;
        return p;
    }

    game::GUIPanel& panel(PanelNameID id) { return *panels.at(id); }
    engine::CanvasGroup& cg(PanelNameID id) { return *panels.at(id)->canvasGroup(); }
    void Seconds(double s) { testing_support::StepSeconds(scene, s); }
    void BackKey() {
        scene.input().BackKey();
        testing_support::StepFrames(scene, 1);
    }
    /// The ids of the panels that are fully shown, in id order.
    std::vector<PanelNameID> Shown() {
        std::vector<PanelNameID> out;
        for (auto& [id, p] : panels)
            if (p->IsPanelActiveAndVIsible()) out.push_back(id);
        return out;
    }
};

}  // namespace gui_test
