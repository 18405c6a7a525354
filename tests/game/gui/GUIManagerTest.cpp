/*
 * Drives the GUI manager through broadcast game states and its own open and close calls, and
 * checks which panels end up shown, current and on the history. A state change reaches the manager
 * through the scene's messenger; the GUI system then opens or closes panels, and the log lines of
 * that are counted here. History and current panel change within the call, while fades need scene
 * time, so the tests let a second pass before they look at what is shown.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "game/core/GameState.h"
#include "game/core/Message.h"

using namespace gui_test;
using game::GameState;
using game::PanelNameID;
using H = std::vector<PanelNameID>;

namespace {

// Tests read the results straight after this call, so the listeners have to run inside Broadcast.
void Enter(GuiScene& g, GameState s, GameState previous = GameState::Menu) {
    g.scene.messenger().Broadcast(game::Message::PreGameStateChange, s, previous);
}

}  // namespace

TEST(GUIManager, StatesOpenTheirPanelsInOrOutOfTheHistory) {
    // new state | history afterwards (from Menu, Gameplay) | current panel | "Open " line
    struct Case {
        GameState state;
        H history;
        PanelNameID current;
        // Null means that the state must not write a single log line.
        const char* open;
    };
    // Settings and Pause become the current panel and hide Gameplay but stay off the history, the
    // two game-over panels are added to it, and Menu resets it to itself alone. The other states,
    // the unknown 42 included, change nothing.
    const Case cases[] = {
        {GameState::SplashScreen,
         {PanelNameID::Menu, PanelNameID::Gameplay},
         PanelNameID::Gameplay,
         nullptr},
        {GameState::Settings,
         {PanelNameID::Menu, PanelNameID::Gameplay},
         PanelNameID::Settings,
         "Open Settings"},
        {GameState::Pause,
         {PanelNameID::Menu, PanelNameID::Gameplay},
         PanelNameID::Pause,
         "Open Pause"},
        {GameState::Gameplay,
         {PanelNameID::Menu, PanelNameID::Gameplay},
         PanelNameID::Gameplay,
         nullptr},
        {GameState::PostGameplay,
         {PanelNameID::Menu, PanelNameID::Gameplay},
         PanelNameID::Gameplay,
         nullptr},
        {GameState::GameOverWin,
         {PanelNameID::Menu, PanelNameID::Gameplay, PanelNameID::GameoverWin},
         PanelNameID::GameoverWin,
         "Open GameoverWin"},
        {GameState::GameOverLose,
         {PanelNameID::Menu, PanelNameID::Gameplay, PanelNameID::GameoverLose},
         PanelNameID::GameoverLose,
         "Open GameoverLose"},
        {GameState::Menu, {PanelNameID::Menu}, PanelNameID::Menu, "Open Menu"},
        {static_cast<GameState>(42),
         {PanelNameID::Menu, PanelNameID::Gameplay},
         PanelNameID::Gameplay,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        GuiScene g;
        Enter(g, GameState::Menu);
        Enter(g, GameState::PreGameplay);
        g.Seconds(1.0);
        // The way to Gameplay logs too; only the lines of the state under test may count.
        g.log.clear();
        Enter(g, c.state, GameState::Gameplay);
        EXPECT_EQ(g.system->panelHistory, c.history);
        EXPECT_EQ(g.system->currentPanel, c.current);
        if (c.open) {
            EXPECT_EQ(g.log.count(c.open), 1);
            EXPECT_EQ(g.log.count("Close Gameplay"), 1) << "the panel that is left hides";
        } else {
            EXPECT_TRUE(g.log.lines().empty());
        }
    }
}

TEST(GUIManager, CloseOperationsChangePanelsOnly) {
    GuiScene g;
    Enter(g, GameState::Menu);
    Enter(g, GameState::PreGameplay);
    g.manager->OpenPausePanel();
    g.Seconds(1.0);
    g.manager->ClosePausePanel();
    EXPECT_EQ(g.system->panelHistory,
              (H{PanelNameID::Menu, PanelNameID::Gameplay, PanelNameID::Gameplay}))
        << "Gameplay goes on the history again, although it is the last entry";
    g.Seconds(1.0);
    EXPECT_EQ(g.Shown(), (H{PanelNameID::Gameplay}));

    // Leaving the settings goes to the menu, and opening the menu cuts the three entries down to
    // one.
    g.manager->OpenSettingsPanel();
    g.Seconds(1.0);
    g.manager->CloseSettingsPanel();
    g.Seconds(1.0);
    EXPECT_EQ(g.system->panelHistory, (H{PanelNameID::Menu}));
    EXPECT_EQ(g.Shown(), (H{PanelNameID::Menu}));

    Enter(g, GameState::GameOverWin);
    g.Seconds(1.0);
    g.manager->CloseGameOverWinPanel();
    g.Seconds(1.0);
    // The win panel made the history {Menu, GameoverWin}. Closing it drops the last entry and
    // makes Menu current, but Menu was hidden when the win panel opened and is not shown again.
    EXPECT_EQ(g.system->panelHistory, (H{PanelNameID::Menu}));
    EXPECT_EQ(g.system->currentPanel, PanelNameID::Menu);
    EXPECT_TRUE(g.Shown().empty()) << "closing opens nothing";
}

TEST(GUIManager, ListensOnlyWhileEnabledAndASecondManagerGoesAtOnce) {
    GuiScene g;
    g.manager->SetEnabled(false);
    Enter(g, GameState::GameOverLose);
    EXPECT_TRUE(g.system->panelHistory.empty());
    g.manager->SetEnabled(true);
    Enter(g, GameState::GameOverLose);
    EXPECT_EQ(g.system->panelHistory, (H{PanelNameID::GameoverLose}));
    EXPECT_EQ(g.log.count("Open GameoverLose"), 1) << "subscribed once";

    // A Ref turns empty when its object is destroyed, which a plain pointer could not show.
    engine::Ref<engine::GameObject> second(g.scene.CreateGameObject("GUIManager 2"));
    second->AddComponent<game::GUIManager>();
    EXPECT_FALSE(second) << "destroyed inside its creation";
    EXPECT_EQ(game::GUIManager::instance.get(), g.manager);
    g.log.clear();
    Enter(g, GameState::Menu);
    // One line, not two: the second manager left no listener behind, and the first still has its
    // own.
    EXPECT_EQ(g.log.count("Open Menu"), 1);
}

TEST(GUIManager, AHiddenGuiIsTransparentButItsButtonsStillReact) {
    GuiScene g({.GuiVisible = false});
    engine::CanvasGroup* managerGroup = g.manager->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(managerGroup, nullptr);
    EXPECT_EQ(managerGroup->alpha, 0.0f);

    // A full-screen button on the menu panel's view.
    engine::GameObject* view = g.panel(PanelNameID::Menu).viewObject();
    engine::GameObject* go = g.scene.CreateGameObject("Tap", &view->transform());
    go->AddComponent<engine::RectTransform>()->Stretch();
    go->AddComponent<engine::Image>();
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // The menu has to be open for its button to take the tap. Its own fade has ended by the time
    // the items are collected, so the zeros below come from the manager's group.
    Enter(g, GameState::Menu);
    g.Seconds(1.0);
    for (const auto& item : engine::UIDrawList::Collect(g.scene)) EXPECT_EQ(item.alpha, 0.0f);
    g.scene.input().PointerDown(540, 960);
    g.scene.input().PointerUp(540, 960);
    // The tap is handled in the next frame.
    testing_support::StepFrames(g.scene, 1);
    EXPECT_EQ(clicks, 1);

    // The configuration's change notice brings it back.
    game::GUIConfiguration::instance()->GuiVisible = true;
    game::GUIConfiguration::instance()->OnGuiVisibleValueChanged();
    EXPECT_EQ(managerGroup->alpha, 1.0f);
    EXPECT_TRUE(g.log.contains("OnGuiVisibleValueChanged"));
}
