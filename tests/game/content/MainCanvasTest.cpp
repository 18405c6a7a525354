/*
 * Plays the game's canvas through simulated pointer input and checks which panel shows, what its
 * labels say and which state the game manager is in. CanvasGame builds the scene, then each tap or
 * swipe writes to the scene's input and steps frames so that the event system and the probes can
 * react. Waits of a second let panel fades finish before the next tap, as a panel still fading in
 * takes none. Two probes, updated before and after the canvas, show whether a press on a panel
 * leaks into play. The last two tests look at layout and at the draw list instead of at taps.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "game/content/MainCanvas.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerTestScene.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUIManager.h"
#include "game/gui/GUIPanel.h"
#include "game/gui/GUISystem.h"
#include "game/outcome/CloneBalls.h"
#include "support/Frames.h"

using game::GameState;
using game::PanelNameID;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

// Counts the pointer presses and releases that a component reading the pointer during Gameplay
// (as the swipe reader does) would see.
class GameplayPointerProbe final : public engine::Behaviour<GameplayPointerProbe> {
public:
    // Goes up once per frame with a press or a release, so a tap or swipe made wholly during
    // Gameplay adds 2.
    int seen = 0;
    void Update() override {
        const engine::Input& in = scene()->input();
        // The state is read at the moment of this probe's update. If a tap changes the state
        // within a frame, a probe before the event system and one after it see different states,
        // which is why there are two.
        if ((in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0)) &&
            game::GameManager::instance()->GameState() == GameState::Gameplay)
            ++seen;
    }
};

// The game's canvas over the manager's small test levels, with a probe updated before the
// canvas's event system and one after it.
struct CanvasGame {
    // The order of creation matters: one probe comes before the canvas and one after it, so that
    // they update on either side of its event system. The start level is written before the first
    // frame runs, so the game opens on it.
    explicit CanvasGame(int levels = 3, int startLevel = 0) : env(levels) {
        early = env.scene.CreateGameObject("EarlyProbe")->AddComponent<GameplayPointerProbe>();
        game::BuildMainCanvas(env.scene);
        late = env.scene.CreateGameObject("LateProbe")->AddComponent<GameplayPointerProbe>();
        gm = env.CreateManager();
        gm->Progress.Level = startLevel;
        StepFrames(env.scene, 1);
    }

    engine::Scene& scene() { return env.scene; }
    // Throws on an unknown panel, since a reference cannot say "none"; the test then fails with
    // the panel's name.
    game::GUIPanel& panel(PanelNameID id) {
        for (auto& p : game::GUISystem::instance->allGuiPanels)
            if (p->nameID == id) return *p;
        throw std::runtime_error("no panel " + game::ToString(id));
    }
    bool shown(PanelNameID id) { return panel(id).IsPanelActiveAndVIsible(); }
    /// Screen centre of the first active object of that name.
    engine::Vector2 centre(const char* name) {
        engine::GameObject* go = scene().Find(name);
        if (!go) throw std::runtime_error(std::string("no active ") + name);
        return go->GetComponent<engine::RectTransform>()->screenRect().center();
    }
    std::string text(const char* name) {
        engine::GameObject* go = scene().Find(name);
        return go ? go->GetComponentInChildren<engine::Text>()->text : "(none)";
    }
    // Press and release fall in separate frames, as with a real finger.
    void Tap(engine::Vector2 at) {
        scene().input().PointerDown(at.x, at.y);
        StepFrames(scene(), 1);
        scene().input().PointerUp(at.x, at.y);
        StepFrames(scene(), 1);
    }
    // The pointer travels in four equal steps, a frame each: from x 300 to 800 it passes 425, 550
    // and 675. The release gets a frame of its own.
    void Swipe(engine::Vector2 from, engine::Vector2 to) {
        scene().input().PointerDown(from.x, from.y);
        StepFrames(scene(), 1);
        for (int i = 1; i <= 4; ++i) {
            const float t = i / 4.0f;
            scene().input().PointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            StepFrames(scene(), 1);
        }
        scene().input().PointerUp(to.x, to.y);
        StepFrames(scene(), 1);
    }
    void Seconds(double s) { StepSeconds(scene(), s); }

    game_test::ManagerTestScene env;
    // These point into env's scene and are valid only as long as env is.
    GameplayPointerProbe* early = nullptr;
    GameplayPointerProbe* late = nullptr;
    game::GameManager* gm = nullptr;
};

}  // namespace

TEST(MainCanvas, TheMenuOpensAtStartAndATapAnywhereStartsTheLevelWithoutASlide) {
    CanvasGame g;
    EXPECT_EQ(game::GUISystem::instance->currentPanel, PanelNameID::Menu);
    // Only one frame has run since the canvas was built, so this tap must change nothing.
    g.Tap({540, 960});  // still fading in: not interactable yet
    EXPECT_EQ(g.gm->GameState(), GameState::Menu);
    g.Seconds(1.0);
    ASSERT_TRUE(g.shown(PanelNameID::Menu));
    EXPECT_EQ(g.text("TitleText"), "brickloop");
    EXPECT_EQ(g.text("HintPill"), "Tap to start");

    // Well away from the centre, to show that the whole screen takes the tap.
    g.Tap({120, 1700});
    EXPECT_EQ(g.gm->GameState(), GameState::Gameplay);
    EXPECT_TRUE(game::GUIEventSystemLock::instance->locked) << "the tap locked input";
    EXPECT_EQ(g.early->seen + g.late->seen, 0) << "the starting tap never reaches the swipe reader";
    g.Seconds(1.0);
    EXPECT_TRUE(g.shown(PanelNameID::Gameplay));
    // The old panel's object is switched off, not just faded to nothing.
    EXPECT_FALSE(g.panel(PanelNameID::Menu).viewObject()->activeSelf());
    EXPECT_EQ(g.text("LevelPill"), "Level 1");
    EXPECT_EQ(g.text("Hint"), "Swipe to slide and build a wall");

    // The probes do see a swipe made during Gameplay.
    g.Swipe({300, 800}, {800, 800});
    // One press and one release. This also proves that the zero above was not due to probes that
    // see nothing.
    EXPECT_EQ(g.early->seen, 2);
    EXPECT_EQ(g.late->seen, 2);
}

TEST(MainCanvas, WinningTheLastLevelShowsItsNumberAndTheNextButtonStartsTheFirst) {
    // Three levels, starting at index 2, the last. Labels count from one, so it reads "Level 3".
    CanvasGame g(3, 2);
    engine::GameObject* spot = g.scene().CreateGameObject("CloneSpot");
    spot->tag = game::Tags::CLONE_SPOT;
    // The win panel must find this object and show its 18.
    spot->AddComponent<game::CloneBalls>()->howManyBallsCanBeSpawn = 18;
    g.Seconds(1.0);
    g.Tap({540, 960});
    g.Seconds(1.0);
    EXPECT_EQ(g.text("LevelPill"), "Level 3");
    EXPECT_EQ(g.scene().Find("Hint"), nullptr) << "the hint is for the first level only";

    g.gm->OnLevelWin();
    EXPECT_EQ(g.gm->GameState(), GameState::GameOverWin);
    EXPECT_EQ(g.text("LevelText"), "Level 3");
    EXPECT_EQ(g.text("BallsText"), "Balls trapped: 18");
    // Progress has already wrapped from 2 to 0, while the win panel still shows the number of the
    // level just won.
    EXPECT_EQ(g.gm->Progress.Level, 0);
    g.Seconds(1.0);
    ASSERT_TRUE(g.shown(PanelNameID::GameoverWin));
    EXPECT_FALSE(g.shown(PanelNameID::Gameplay));

    // A swipe that starts beside the card and ends on the button presses nothing.
    g.Swipe({40, 100}, g.centre("NextButton"));
    EXPECT_EQ(g.gm->GameState(), GameState::GameOverWin);

    g.Tap(g.centre("NextButton"));
    EXPECT_EQ(g.gm->GameState(), GameState::Gameplay);
    StepFrames(g.scene(), 3);
    // Level objects count from zero and the pill from one, so "Level 0" and "Level 1" are the same
    // level. A single entry also shows that the old level is gone.
    EXPECT_EQ(g.env.liveLevels(), (std::vector<std::string>{"Level 0"}));
    EXPECT_EQ(g.text("LevelPill"), "Level 1");
    // The taps on panels and the swipe over the win panel all stay hidden from play.
    EXPECT_EQ(g.early->seen + g.late->seen, 0);
}

TEST(MainCanvas, TheRestartButtonReplaysTheLevelOnce) {
    CanvasGame g(3, 1);
    g.Seconds(1.0);
    g.Tap({540, 960});
    g.Seconds(1.0);
    g.gm->OnLevelLose();
    g.Seconds(1.0);
    ASSERT_TRUE(g.shown(PanelNameID::GameoverLose));
    // Taken while the lose panel is up, because centre throws when no active object has the name.
    const engine::Vector2 restart = g.centre("RestartButton");
    // Press and release arrive before the same frame, as a very quick tap can, and must still
    // count as a click.
    g.scene().input().PointerDown(restart.x, restart.y);
    g.scene().input().PointerUp(restart.x, restart.y);
    StepFrames(g.scene(), 1);
    // A second tap within the lock and the fade-out must not start the level again.
    g.Tap(restart);
    StepFrames(g.scene(), 3);
    EXPECT_EQ(g.gm->GameState(), GameState::Gameplay);
    // Losing leaves the progress at index 1, where a win would move it on.
    EXPECT_EQ(g.env.liveLevels(), (std::vector<std::string>{"Level 1"}));
    EXPECT_EQ(g.gm->Progress.globalLevelDoneCount, 2);
    EXPECT_EQ(g.text("LevelPill"), "Level 2");
}

TEST(MainCanvas, PopupCloseButtonsGoBackThroughTheGuiManager) {
    CanvasGame g;
    g.Seconds(1.0);
    game::GUIManager::instance->OpenSettingsPanel();
    g.Seconds(1.0);
    ASSERT_TRUE(g.shown(PanelNameID::Settings));
    // Both popups name their button CloseButton and centre takes the first active one, so the
    // earlier popup has to be gone before the second use of the name.
    g.Tap(g.centre("CloseButton"));
    g.Seconds(1.0);
    EXPECT_TRUE(g.shown(PanelNameID::Menu));
    EXPECT_FALSE(g.shown(PanelNameID::Settings));

    game::GUIManager::instance->OpenPausePanel();
    g.Seconds(1.0);
    g.Tap(g.centre("CloseButton"));
    g.Seconds(1.0);
    // Closing the pause panel leads to the Gameplay panel, although it was opened over the menu.
    EXPECT_TRUE(g.shown(PanelNameID::Gameplay));
    EXPECT_FALSE(g.shown(PanelNameID::Pause));
    EXPECT_EQ(g.gm->GameState(), GameState::Menu) << "closing panels changes no state";
}

TEST(MainCanvas, EveryLabelFitsItsBoxAndEveryElementStaysOnScreen) {
    // Widths are estimated for DejaVu Sans: at most 0.62 em per character in bold, 0.58 in
    // regular; a line is 1.17 em high.
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1536, 2048}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CanvasGame g;
        g.scene().input().SetScreenSize(w, h);
        // The longest texts the dynamic labels take.
        for (const char* name : {"LevelText", "BallsText", "ParText", "LevelPill", "BricksText",
                                 "ReasonText", "PageText", "LevelTitle"}) {
            // Inactive texts are searched too, since most panels are hidden now. A name matches on
            // the text's own object or on its parent, and the last match is kept.
            engine::GameObject* go = nullptr;
            for (engine::Text* t : g.scene()
                                       .Find(game::ObjectNames::CANVAS)
                                       ->GetComponentsInChildren<engine::Text>(true))
                if (t->gameObject()->name == name ||
                    t->gameObject()->transform().parent()->gameObject()->name == name)
                    go = t->gameObject();
            ASSERT_NE(go, nullptr) << name;
            auto* t = go->GetComponent<engine::Text>();
            // The longest each takes: a brick count, a reason, a page, a title.
            const std::string n = name;
            t->text = n == "BallsText"    ? "Balls trapped: 888"
                      : n == "ParText"    ? "888 swipes  \u00B7  par 888"
                      : n == "BricksText" ? "99"
                      : n == "ReasonText" ? game::PlayerText(game::LossReason::OutOfBricks)
                      : n == "PageText"   ? "88 / 88"
                      : n == "LevelTitle" ? "Something to Aim At Too"
                                          : "Level 888";
        }
        const engine::Canvas* canvas =
            g.scene().Find(game::ObjectNames::CANVAS)->GetComponent<engine::Canvas>();
        const float s = canvas->scaleFactor();
        // Keeps the loop below from passing because it found few or no texts.
        EXPECT_GE(g.scene()
                      .Find(game::ObjectNames::CANVAS)
                      ->GetComponentsInChildren<engine::Text>(true)
                      .size(),
                  18u);
        for (engine::Text* t : g.scene()
                                   .Find(game::ObjectNames::CANVAS)
                                   ->GetComponentsInChildren<engine::Text>(true)) {
            SCOPED_TRACE(t->gameObject()->name + ": " + t->text);
            const engine::Rect r = t->GetComponent<engine::RectTransform>()->screenRect();
            // Font sizes are in canvas units and the boxes in screen pixels, hence the scale.
            const float em = t->fontSize * s;
            // size() counts bytes, so the two-byte dot in ParText counts double and the estimate
            // errs on the wide side. "Level 888" in bold needs 9 x 0.62 = 5.58 em. The half pixel
            // allows for rounding.
            EXPECT_LE(t->text.size() * em * (t->bold ? 0.62f : 0.58f), r.width + 0.5f);
            EXPECT_LE(1.17f * em, r.height + 0.5f);
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.xMax(), w + 0.5f);
            EXPECT_LE(r.yMax(), h + 0.5f);
        }
    }
}

TEST(MainCanvas, TheDrawListShowsTheMenuFadingIn) {
    CanvasGame g;
    // Twenty frames stop part of the way through the fade.
    StepFrames(g.scene(), 20);
    // Stays at -1 if the title is not in the list at all, which fails the first check below.
    float titleAlpha = -1.0f;
    for (const auto& item : engine::UIDrawList::Collect(g.scene()))
        if (item.text && item.text->text == "brickloop" && item.object->name == "TitleText")
            titleAlpha = item.alpha;
    EXPECT_GT(titleAlpha, 0.0f);
    EXPECT_LT(titleAlpha, 1.0f);
    g.Seconds(1.0);
    bool sawGameplay = false;
    for (const auto& item : engine::UIDrawList::Collect(g.scene())) {
        EXPECT_EQ(item.alpha, 1.0f);
        // The level labels begin with "Level ", so one in the list would mean that a hidden panel
        // is drawn.
        sawGameplay = sawGameplay || (item.text && item.text->text.rfind("Level ", 0) == 0);
    }
    EXPECT_FALSE(sawGameplay) << "hidden panels are not drawn";
}
