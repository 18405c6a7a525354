/*
 * Covers the panel system below the manager, and the single panel with its fades. The system keeps
 * the history, the current panel and the list of panels; opening or closing updates the first two
 * at once and asks panels to show or hide, which then runs over scene time. Panels report the
 * start and end of showing and hiding as events, collected in g.events, while g.log holds the open
 * and close lines. A look straight after a call therefore sees the bookkeeping, and a look a
 * second later sees finished fades.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "game/core/GameState.h"
#include "game/core/Message.h"

using namespace gui_test;
using game::GameState;
using game::PanelNameID;
using H = std::vector<PanelNameID>;

namespace {

constexpr PanelNameID kMenu = PanelNameID::Menu, kGameplay = PanelNameID::Gameplay,
                      kWin = PanelNameID::GameoverWin, kLose = PanelNameID::GameoverLose,
                      kPause = PanelNameID::Pause;

void Enter(GuiScene& g, GameState s) {
    g.scene.messenger().Broadcast(game::Message::PreGameStateChange, s, s);
}

}  // namespace

// The history walk of OpenLastPanel, which the back key no longer takes (its history shows
// screens of levels that are gone: GUIManager's back-key tests).
TEST(GUISystem, TypicalRunKeepsHistoryAndCurrentPanelAndWalksBackThroughIt) {
    // One scene serves the whole table, so each row starts from what the row before it left: rows
    // cannot be reordered or run alone.
    GuiScene g;
    // happening | history afterwards | current panel | panels fully shown once the fades end
    struct Row {
        const char* what;
        std::function<void()> act;
        H history;
        PanelNameID current;
        H shown;
    };
    // OpenLastPanel drops the last entry and opens the one now at the end without closing the
    // others: {Menu, Gameplay, GameoverWin, Gameplay} becomes {Menu, Gameplay, GameoverWin}, and
    // the win panel comes up beside Gameplay. Dropping the single entry that is left opens nothing
    // and keeps Menu as the current panel. The shown panels are in a fixed order, not in the order
    // of opening: Menu comes back last and still stands first.
    const Row rows[] = {
        {"Menu", [&] { Enter(g, GameState::Menu); }, {kMenu}, kMenu, {kMenu}},
        {"PreGameplay",
         [&] { Enter(g, GameState::PreGameplay); },
         {kMenu, kGameplay},
         kGameplay,
         {kGameplay}},
        {"Gameplay changes nothing",
         [&] { Enter(g, GameState::Gameplay); },
         {kMenu, kGameplay},
         kGameplay,
         {kGameplay}},
        {"PostGameplay changes nothing",
         [&] { Enter(g, GameState::PostGameplay); },
         {kMenu, kGameplay},
         kGameplay,
         {kGameplay}},
        {"GameOverWin",
         [&] { Enter(g, GameState::GameOverWin); },
         {kMenu, kGameplay, kWin},
         kWin,
         {kWin}},
        {"next level",
         [&] { Enter(g, GameState::PreGameplay); },
         {kMenu, kGameplay, kWin, kGameplay},
         kGameplay,
         {kGameplay}},
        {"back: win over gameplay",
         [&] { g.system->OpenLastPanel(); },
         {kMenu, kGameplay, kWin},
         kWin,
         {kGameplay, kWin}},
        {"back: gameplay already shown",
         [&] { g.system->OpenLastPanel(); },
         {kMenu, kGameplay},
         kGameplay,
         {kGameplay, kWin}},
        {"back: menu over the others",
         [&] { g.system->OpenLastPanel(); },
         {kMenu},
         kMenu,
         {kMenu, kGameplay, kWin}},
        {"back: history cleared",
         [&] { g.system->OpenLastPanel(); },
         {},
         kMenu,
         {kMenu, kGameplay, kWin}},
        {"back on an empty history",
         [&] { g.system->OpenLastPanel(); },
         {},
         kMenu,
         {kMenu, kGameplay, kWin}},
        {"lose", [&] { Enter(g, GameState::GameOverLose); }, {kLose}, kLose, {kLose}},
        {"restart",
         [&] { Enter(g, GameState::PreGameplay); },
         {kLose, kGameplay},
         kGameplay,
         {kGameplay}},
        {"Menu resets the history", [&] { Enter(g, GameState::Menu); }, {kMenu}, kMenu, {kMenu}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.act();
        EXPECT_EQ(g.system->panelHistory, r.history);
        EXPECT_EQ(g.system->currentPanel, r.current);
        g.Seconds(1.0);
        EXPECT_EQ(g.Shown(), r.shown);
    }
}

TEST(GUISystem, BackOverAShownPanelOnlyLogs) {
    GuiScene g;
    Enter(g, GameState::Menu);
    Enter(g, GameState::PreGameplay);
    g.Seconds(1.0);
    g.events.clear();
    g.log.clear();
    // Gameplay is on screen and stands twice at the end: dropping one entry leaves the other as
    // the panel to open, and that one is already up.
    g.system->panelHistory = {kMenu, kGameplay, kGameplay};
    g.system->OpenLastPanel();
    EXPECT_EQ(g.system->panelHistory, (H{kMenu, kGameplay}));
    EXPECT_EQ(g.log.count("Open Gameplay"), 1);
    EXPECT_TRUE(g.events.empty()) << "a fully shown panel is not shown again";
}

// Over the menu, the back key closes the settings; switched off, it does nothing.
TEST(GUISystem, TheBackKeyCanBeSwitchedOff) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        GuiScene g({.physicalBackButtonEnable = enabled});
        Enter(g, GameState::Menu);
        g.Seconds(1.0);
        g.manager->OpenSettingsOverCurrent();
        g.Seconds(1.0);
        g.BackKey();
        g.Seconds(1.0);
        // With the key off the settings stay, alone on screen, since opening them hid the menu.
        EXPECT_EQ(g.Shown(), enabled ? H{kMenu} : H{PanelNameID::Settings});
    }
}

TEST(GUISystem, HistoryRules) {
    // starting history | call | history afterwards | current panel afterwards
    struct Case {
        const char* what;
        H before;
        std::function<void(game::GUISystem&)> call;
        H after;
        PanelNameID current;
    };
    // In the close cases the current panel becomes the last entry but one of the history before
    // the call, whichever panel is closed: closing Gameplay in {Menu, Gameplay, GameoverWin} gives
    // Gameplay, closing it as a popup in {Menu, Gameplay} gives Menu. With one entry it is that
    // entry, with none it is Menu. The history loses an entry when ClosePanel or ClosePanelSafe
    // names the last one; ClosePopup leaves it alone.
    const Case cases[] = {
        {"Menu clears a long history",
         {kMenu, kGameplay, kWin, kGameplay},
         [](auto& s) { s.OpenPanel(kMenu, true, false); },
         {kMenu},
         kMenu},
        {"same panel twice is kept twice",
         {kMenu},
         [](auto& s) {
             // Panels can be named by number too: 2 is Gameplay, as 3 and 5 below are GameoverWin
             // and Pause.
             s.OpenPanel(2);
             s.OpenPanel(2);
         },
         {kMenu, kGameplay, kGameplay},
         kGameplay},
        {"popup stays out of the history",
         {kMenu},
         [](auto& s) { s.OpenPopup(5); },
         {kMenu},
         kPause},
        {"close the top entry",
         {kMenu, kGameplay, kWin},
         [](auto& s) { s.ClosePanel(3); },
         {kMenu, kGameplay},
         kGameplay},
        {"close a deeper entry: history unchanged",
         {kMenu, kGameplay, kWin},
         [](auto& s) { s.ClosePanel(kGameplay, true); },
         {kMenu, kGameplay, kWin},
         kGameplay},
        {"close popup keeps the history",
         {kMenu, kGameplay},
         [](auto& s) { s.ClosePopup(kGameplay); },
         {kMenu, kGameplay},
         kMenu},
        {"close with one entry",
         {kGameplay},
         [](auto& s) { s.ClosePanelSafe(kGameplay, true); },
         {},
         kGameplay},
        {"close with no history", {}, [](auto& s) { s.ClosePanel(kWin, true); }, {}, kMenu},
        {"unknown id changes nothing",
         {kMenu, kGameplay},
         [](auto& s) { s.OpenPanel(static_cast<PanelNameID>(42), true, true); },
         {kMenu, kGameplay},
         kWin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuiScene g({}, {kMenu, PanelNameID::Settings, kGameplay, kWin, kLose, kPause});
        g.system->panelHistory = c.before;
        // A start value that the cases have to move away from; only the unknown id leaves it.
        g.system->currentPanel = kWin;
        c.call(*g.system);
        EXPECT_EQ(g.system->panelHistory, c.after);
        EXPECT_EQ(g.system->currentPanel, c.current);
    }
}

TEST(GUISystem, OpeningAShownPanelLogsClosesOthersAndUpdatesHistoryWithoutEvents) {
    GuiScene g;
    // The second argument puts the panel on the history, the third closes the others. Pause
    // therefore comes up beside Gameplay and leaves no entry.
    g.system->OpenPanel(kGameplay, true, false);
    g.system->OpenPanel(kPause, false, false);
    g.Seconds(1.0);
    g.panel(kWin).isPanelVisible = true;  // stands in for a panel left visible
    g.cg(kWin).alpha = 1.0f;
    g.panel(kWin).viewObject()->SetActive(true);
    g.events.clear();
    g.log.clear();

    g.system->OpenPanel(kGameplay, true, true);
    EXPECT_EQ(g.log.count("Open Gameplay"), 1);
    EXPECT_EQ(g.system->currentPanel, kGameplay);
    EXPECT_EQ(g.system->panelHistory, (H{kGameplay, kGameplay}));
    EXPECT_EQ(g.events, (std::vector<std::string>{"PreHide GameoverWin", "PreHide Pause"}))
        << "Gameplay itself gets no event; the others start hiding in list order";
    EXPECT_EQ(g.log.count("Close GameoverWin"), 1);
    EXPECT_EQ(g.log.count("Close Pause"), 1);
}

// A panel still fading in is closed with the others: left to finish its fade, it would stay up
// under (or over) the panel that replaced it. Its fade stops where it is.
TEST(GUISystem, ClosePanelButAlsoClosesAPanelStillFadingIn) {
    GuiScene g;
    g.system->OpenPanel(kMenu, true, true);
    // 0.3 s falls inside the fade: the panel is showing but not yet marked visible.
    g.Seconds(0.3);
    ASSERT_FALSE(g.panel(kMenu).isPanelVisible);
    ASSERT_TRUE(g.panel(kMenu).isShowing());
    g.log.clear();
    g.system->OpenPanel(kGameplay, true, true);
    EXPECT_TRUE(g.log.contains("Close Menu"));
    EXPECT_FALSE(g.panel(kMenu).isShowing());
    // Long enough for the menu's fade in to have finished, had it gone on.
    g.Seconds(1.0);
    EXPECT_EQ(g.Shown(), (H{kGameplay})) << "the menu came back";
    EXPECT_FALSE(g.panel(kMenu).isPanelVisible);
    EXPECT_EQ(g.cg(kMenu).alpha, 0.0f);
    EXPECT_FALSE(g.panel(kMenu).viewObject()->activeSelf());
}

// Shown again while it fades out, a panel stays: the fade out stops and never hides it.
TEST(GUISystem, APanelShownAgainWhileItFadesOutStays) {
    GuiScene g;
    g.system->OpenPanel(kMenu, true, true);
    g.Seconds(1.0);
    g.system->OpenPopup(PanelNameID::Settings);
    // Opening the popup started the menu's fade out, and 0.1 s later that is still running.
    g.Seconds(0.1);
    g.system->ClosePopup(PanelNameID::Settings);
    g.system->OpenPanel(kMenu, false, false);
    g.Seconds(1.0);
    EXPECT_EQ(g.Shown(), (H{kMenu}));
    EXPECT_TRUE(g.panel(kMenu).isPanelVisible);
    EXPECT_EQ(g.cg(kMenu).alpha, 1.0f);
}

TEST(GUIPanel, ShowAndHideRunTheirStepsInOrder) {
    GuiScene g;
    game::GUIPanel& p = g.panel(kGameplay);
    engine::CanvasGroup& cg = g.cg(kGameplay);
    EXPECT_FALSE(p.viewObject()->activeSelf());
    EXPECT_EQ(cg.alpha, 0.0f);
    EXPECT_FALSE(cg.interactable);

    p.ShowPanel();
    EXPECT_EQ(g.events, (std::vector<std::string>{"PreShow Gameplay"}));
    EXPECT_TRUE(p.viewObject()->activeSelf());
    // 0.35 s is inside the fade, and 0.35 + 0.4 = 0.75 s is past its end; the visible flag is not
    // set until the fade is over.
    g.Seconds(0.35);
    EXPECT_GT(cg.alpha, 0.0f);
    EXPECT_LT(cg.alpha, 1.0f);
    EXPECT_FALSE(p.isPanelVisible);
    g.Seconds(0.4);
    EXPECT_EQ(cg.alpha, 1.0f);
    EXPECT_TRUE(p.isPanelVisible);
    EXPECT_TRUE(cg.interactable);
    EXPECT_EQ(g.events.back(), "PostShow Gameplay");

    g.events.clear();
    // Hiding takes the input away first, within the call, while the visible flag is still set
    // halfway through the fade.
    p.HidePanel();
    EXPECT_FALSE(cg.interactable);
    EXPECT_EQ(g.events, (std::vector<std::string>{"PreHide Gameplay"}));
    g.Seconds(0.35);
    EXPECT_TRUE(p.isPanelVisible) << "still visible while it fades out";
    g.Seconds(0.4);
    EXPECT_FALSE(p.viewObject()->activeSelf());
    EXPECT_EQ(cg.alpha, 0.0f);
    EXPECT_EQ(g.events, (std::vector<std::string>{"PreHide Gameplay", "PostHide Gameplay"}));

    g.events.clear();
    p.HidePanel();  // already fully hidden
    EXPECT_TRUE(g.events.empty());
}

TEST(GUIPanel, PopHideRunsBothHideEventsWithinTheCall) {
    GuiScene g;
    game::GUIPanel& p = g.panel(kLose);
    p.guiPanelAnimType = game::GUIPanelAnimType::Pop;
    p.ShowPanel();
    g.Seconds(1.0);
    g.events.clear();
    // No frame is stepped before the checks: a Pop hide does all its work in this call.
    p.HidePanel();
    EXPECT_EQ(g.events,
              (std::vector<std::string>{"PreHide GameoverLose", "PostHide GameoverLose"}));
    EXPECT_EQ(g.cg(kLose).alpha, 0.0f);
    EXPECT_FALSE(p.viewObject()->activeSelf());
    EXPECT_FALSE(p.isPanelVisible);

    // Without enabelAndDisableGO the view stays on at alpha 0 and a second hide runs again.
    p.enabelAndDisableGO = false;
    p.ShowPanel();
    g.Seconds(1.0);
    p.HidePanel();
    EXPECT_TRUE(p.viewObject()->activeSelf());
    g.events.clear();
    // The active view is what sets this apart from the skipped second hide of a fully hidden
    // panel: alpha 0 alone does not count as hidden.
    p.HidePanel();
    EXPECT_EQ(g.events,
              (std::vector<std::string>{"PreHide GameoverLose", "PostHide GameoverLose"}));
}

TEST(GUIPanel, APopupFadesInOverItsTimeButTakesInputAfterTheScreenTimeInRealTime) {
    // time scale | after 0.35 s real: alpha, visible, interactable | after 0.75 s: interactable
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        // The times are set so that the checks fall between them: at 0.35 s the 0.3 s fade is over
        // but the 0.7 s wait for input is not; at 0.75 s both are.
        GuiScene g({.showScreenTime = 0.7f, .showPopupTime = 0.3f});
        game::GUIPanel& p = g.panel(kPause);
        // The panel type picks the fade time, so it has to be set before the panel is shown.
        p.panelType = game::PanelType::Popup;
        g.scene.time().timeScale = timeScale;
        g.system->OpenPopup(kPause);
        testing_support::StepFrames(g.scene, 21);  // 0.35 s of real time
        // Real time too: the pause popup must show while the game's clock stands still.
        EXPECT_EQ(g.cg(kPause).alpha, 1.0f) << "the fade runs on real time";
        EXPECT_TRUE(p.isPanelVisible);
        EXPECT_FALSE(g.cg(kPause).interactable);
        testing_support::StepFrames(g.scene, 24);  // 0.75 s
        EXPECT_TRUE(g.cg(kPause).interactable);
    }
}

TEST(GUIPanel, HidingBeforeTheInteractableDelayStillTurnsInputOnWhenItFires) {
    GuiScene g;
    game::GUIPanel& p = g.panel(kWin);
    p.ShowPanel();
    g.Seconds(0.2);
    // The delay started by ShowPanel is still pending here, and hiding does not cancel it.
    p.HidePanel();
    EXPECT_FALSE(g.cg(kWin).interactable);
    // Now 0.2 + 0.6 = 0.8 s after the show, past the delay, which sets interactable whether or not
    // the panel was hidden meanwhile.
    g.Seconds(0.6);
    EXPECT_TRUE(g.cg(kWin).interactable);
}

TEST(GUIPanel, RegistersOnceAndWarnsWithoutACanvasGroup) {
    // Made before the scene, so that lines logged while the fixture builds its panels are caught.
    engine::LogCapture log;
    GuiScene g({}, {kMenu});
    EXPECT_EQ(log.count("NewPanelReported: Menu"), 0) << "listed in advance: no second entry";
    // A panel that was not listed registers before its first frame, once.
    game::GUIPanel* late = g.AddPanel(kWin, &g.canvas->transform());
    testing_support::StepFrames(g.scene, 1);
    // Reported a second time by hand: the log count stays at 1 and the list at Menu and
    // GameoverWin.
    g.system->ReportNewPanel(late);
    EXPECT_EQ(log.count("NewPanelReported: GameoverWin"), 1);
    EXPECT_EQ(g.system->allGuiPanels.size(), 2u);

    engine::GameObject* bare = g.scene.CreateGameObject("bare", &g.canvas->transform());
    game::GUIPanel* broken = bare->AddComponent<game::GUIPanel>();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "GUI_Panel: CanvasGroup not found"));
    broken->ShowPanel();
    broken->HidePanel();
    EXPECT_FALSE(broken->IsPanelActiveAndVIsible());
}

TEST(GUIPanel, InitialVisibilityVisibilityFadeAndTimedInputOff) {
    engine::Scene scene;
    game::GUIConfiguration::SetInstance(std::make_unique<game::GUIConfiguration>());
    engine::GameObject* go = scene.CreateGameObject("panel");
    // The panel is set up while its object is inactive, so that isPanelVisible is already true
    // when activation runs the panel's start-up. On an active object, AddComponent would run it
    // before the flag could be set.
    go->SetActive(false);
    engine::CanvasGroup* cg =
        scene.CreateGameObject("View", &go->transform())->AddComponent<engine::CanvasGroup>();
    cg->interactable = false;
    game::GUIPanel* p = go->AddComponent<game::GUIPanel>();
    p->isPanelVisible = true;
    go->SetActive(true);
    EXPECT_TRUE(p->IsPanelActiveAndVIsible());
    EXPECT_TRUE(cg->interactable);

    p->ChangeVisibilty(false);
    testing_support::StepSeconds(scene, 0.75);
    EXPECT_EQ(cg->alpha, 0.0f);
    EXPECT_TRUE(p->isPanelVisible) << "only the alpha changes";
    EXPECT_TRUE(cg->gameObject()->activeSelf());

    p->ChangeInteractableOffForTime();
    EXPECT_FALSE(cg->interactable);
    // Input comes back about 3 s after the call: still off at 2.9 s, on again at 2.9 + 0.2 = 3.1
    // s.
    testing_support::StepSeconds(scene, 2.9);
    EXPECT_FALSE(cg->interactable);
    testing_support::StepSeconds(scene, 0.2);
    EXPECT_TRUE(cg->interactable);
}
