#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameStatus.h"
#include "game/core/LevelStars.h"
#include "game/core/ObjectNames.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"
#include "game/gui/GUIWinController.h"
#include "scenarios/ScreenGame.h"
#include "solver/GridGame.h"
#include "solver/Hint.h"

using game::GameState;
using game::PanelNameID;
using testing_support::ScreenGame;
using Panels = std::set<PanelNameID>;

namespace {

std::string Map(int bricks, const std::string& rows) {
    return "title Fixture\nbricks " + std::to_string(bricks) + "\nmap\n" + rows;
}

// A room: East slides four cells (bricks 10 to 6), West from there is the undo.
const std::string kRoom = Map(10, "#######\n#S....#\n#.....#\n#######\n");
// East closes against the pre-laid piece (a win), West goes over the edge (a loss).
const std::string kLine = Map(10, "~~~~~~~\n~S...W~\n~~~~~~~\n");

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

game::PlayerProgress recordOnDisk(ScreenGame& g) {
    return game::PlayerProgressHelper::DecodeSaveText<game::PlayerProgress>(
               readFile(g.data.file("qzpp")))
        .value_or(game::PlayerProgress{});
}

engine::Button* button(ScreenGame& g, const std::string& name) {
    engine::GameObject* go = g.scene().Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// Whether the child of that name under `go` is shown.
bool childUp(engine::GameObject* go, const std::string& name) {
    for (const engine::Transform* t : go->transform().children())
        if (t->gameObject()->name == name) return t->gameObject()->activeInHierarchy();
    return false;
}

}  // namespace

// Restart, from the HUD and from the pause popup, makes the level anew: the tower full again,
// no wall laid, the character on its start, the clock running, no popup left over.
TEST(Screens, RestartFromTheHudAndFromPauseMakesTheLevelAnew) {
    for (const char* how : {"press:RestartButton", "press:PauseButton press:RestartButton"}) {
        SCOPED_TRACE(how);
        ScreenGame g(0, kRoom);
        ASSERT_TRUE(g.Start());
        ASSERT_TRUE(g.Do("E"));
        ASSERT_TRUE(g.AtRest());
        ASSERT_EQ(g.status().bricksLeft, 6);
        const int loads = g.manager().levelLoads();
        const engine::Vector3 start = g.move()->previousPosition.front();
        ASSERT_TRUE(g.Do(how));
        ASSERT_TRUE(g.AtRest());
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.manager().levelLoads(), loads + 1) << "a new level";
        EXPECT_EQ(g.state(), GameState::Gameplay);
        EXPECT_EQ(g.status().bricksLeft, 10);
        EXPECT_EQ(g.status().slides, 0);
        EXPECT_EQ(g.move()->positionToMove.x, start.x);
        EXPECT_EQ(g.scene().Find(game::ObjectNames::WALL_CONTAINER)->transform().childCount(), 0);
        EXPECT_EQ(g.scene().time().timeScale, 1.0f);
        EXPECT_EQ(g.Up(), (Panels{PanelNameID::Gameplay}));
        EXPECT_EQ(g.manager().Progress.Level, 0) << "a restart passes no level";
    }
}

// The HUD's count is the tower's, frame by frame: down one brick at a time through a slide and
// back up through its undo.
TEST(Screens, TheBricksCountFollowsASlideAndItsUndo) {
    ScreenGame g(0, kRoom);
    ASSERT_TRUE(g.Start());
    engine::Text* count = g.hud().bricksText.get();
    std::vector<int> seen{std::stoi(count->text)};
    auto follow = [&](const std::string& swipe) {
        g.Do(swipe);
        return g.RunUntil([&] {
            const int shown = std::stoi(count->text);
            EXPECT_EQ(shown, g.move()->brickCounter) << "the count lags the tower";
            if (seen.empty() || seen.back() != shown) seen.push_back(shown);
            const game::GameStatus s = g.status();
            return s.readsSwipe && s.towerSettled;
        });
    };
    ASSERT_TRUE(follow("E"));
    ASSERT_TRUE(follow("W"));  // the wall next to the character: the undo
    EXPECT_EQ(seen, (std::vector<int>{10, 9, 8, 7, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(g.OnScreen("10"));
}

// On every shipped level the hint is the solver's next swipe: from the start, and after a first
// swipe that stays in play but is not the one the hint gave (an undo when it led nowhere).
TEST(Screens, TheHintIsTheSolversNextSwipeOnEveryShippedLevel) {
    int wrongSwipes = 0, undos = 0, levels = 0;
    for (int index = 0;; ++index) {
        ScreenGame g(index);
        const auto* config = game::LevelsConfiguration::instance(g.scene());
        if (index >= static_cast<int>(config->AllLevels.size())) break;
        const game::LevelFile& file = *config->File(static_cast<size_t>(index));
        SCOPED_TRACE(file.name);
        ++levels;
        const solver::Board board(file);
        solver::GridGame model(board);
        auto expected = [&] {
            return solver::NextSwipe(board, {model.position(), model.walls(), model.bricksLeft()},
                                     model.slideStarts());
        };
        auto shown = [&]() -> std::optional<game::SwipeHint> {
            if (!g.AtRest() || !g.Do("press:HintButton") ||
                !g.RunUntil([&] { return g.hud().shownHint().has_value(); }, 2.0))
                return std::nullopt;
            return g.hud().shownHint();
        };
        ASSERT_TRUE(g.Start());
        const auto first = expected();
        ASSERT_TRUE(first);
        const auto atStart = shown();
        ASSERT_TRUE(atStart);
        EXPECT_EQ(static_cast<int>(atStart->direction), static_cast<int>(first->swipe));
        EXPECT_FALSE(atStart->undo);

        // A first swipe of another way that the model says stays in play.
        for (solver::Swipe s : solver::kAllSwipes) {
            if (s == first->swipe) continue;
            solver::GridGame probe(board);
            const solver::SwipeResult r = probe.Play(s);
            if (!r.changed || probe.outcome() != solver::Outcome::Playing) continue;
            model.Play(s);
            ASSERT_TRUE(g.Do(std::string(1, solver::SwipeLetter(s))));
            const auto next = expected();
            ASSERT_TRUE(next);
            const auto after = shown();
            ASSERT_TRUE(after) << "no hint after " << solver::SwipeLetter(s);
            EXPECT_EQ(static_cast<int>(after->direction), static_cast<int>(next->swipe))
                << "after " << solver::SwipeLetter(s);
            EXPECT_EQ(after->undo, next->undo) << "after " << solver::SwipeLetter(s);
            ++wrongSwipes;
            undos += after->undo ? 1 : 0;
            break;
        }
        EXPECT_FALSE(g.Events("hint").empty());
    }
    EXPECT_GE(levels, 30);
    EXPECT_GT(wrongSwipes, levels / 2);
    // Both kinds of hint after a wrong way: on, and back.
    EXPECT_GT(undos, 0);
    EXPECT_GT(wrongSwipes - undos, 0);
}

// Three stars for a win in par swipes, two within par + 2 (an undo and a swipe that changes
// nothing count), one for a longer win; the card shows them and the par, the file keeps them.
TEST(Screens, StarsForAParWinAParPlusOneWinAndALongWin) {
    // East closes the loop at once (par 1); South meets the wall below (nothing moves); North
    // slides one cell and South from there is its undo.
    const std::string map = Map(10, "#######\n#.....#\n#S...W#\n#######\n");
    struct Case {
        const char* swipes;
        int stars;
        const char* line;
    };
    const Case cases[] = {
        {"E", 3, "1 swipe  \u00B7  par 1"},
        {"S E", 2, "2 swipes  \u00B7  par 1"},
        {"N S E", 2, "3 swipes  \u00B7  par 1"},
        {"S S S E", 1, "4 swipes  \u00B7  par 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipes);
        ScreenGame g(0, map);
        ASSERT_TRUE(g.Start());
        for (char s : std::string(c.swipes)) {
            if (s == ' ') continue;
            ASSERT_TRUE(g.AtRest() && g.Do(std::string(1, s)));
        }
        ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }));
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.status().stars, c.stars);
        EXPECT_EQ(g.status().par, 1);
        const auto* win = g.scene().FindObjectOfType<game::GUIWinController>();
        int lit = 0;
        for (const auto& star : win->starsImages) lit += star->enabled() ? 1 : 0;
        EXPECT_EQ(lit, c.stars);
        EXPECT_TRUE(g.OnScreen(c.line));
        EXPECT_EQ(nlohmann::json::parse(readFile(g.data.file("stars.json"))),
                  (nlohmann::json{{"fixture.txt", c.stars}}));
    }
}

// The best stars are kept: a worse win of the same level later leaves them.
TEST(Screens, TheBestStarsOfALevelAreKept) {
    ScreenGame g(0, Map(10, "#######\n#.....#\n#S...W#\n#######\n"));
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.Do("E"));  // 3 stars
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }));
    // The list has one level: Next plays it again.
    ASSERT_TRUE(g.Do("press:NextButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::Gameplay; }));
    ASSERT_TRUE(g.AtRest() && g.Do("S") && g.AtRest() && g.Do("S") && g.AtRest() && g.Do("S") &&
                g.AtRest() && g.Do("E"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }));
    EXPECT_EQ(g.status().stars, 1);
    EXPECT_EQ(g.manager().stars().Best("fixture.txt"), 3);
    EXPECT_EQ(nlohmann::json::parse(readFile(g.data.file("stars.json")))["fixture.txt"], 3);
}

// With level 10 reached, the level select plays level 2 again: won, it advances nothing (the
// record on disk still says level 10), its stars are kept, and Next goes on to level 3, still a
// replay. The menu then plays level 10.
TEST(Screens, TheLevelSelectReplaysLevel2WhileLevel10IsReached) {
    ScreenGame g(9);
    const auto* config = game::LevelsConfiguration::instance(g.scene());
    const int pages = (static_cast<int>(config->AllLevels.size()) + 7) / 8;
    ASSERT_TRUE(g.Do("press:LevelsButton"));
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.Up(), (Panels{PanelNameID::LevelSelect}));
    EXPECT_TRUE(g.OnScreen("2 / " + std::to_string(pages))) << "the page of level 10";
    // Level 10 is the next to play (marked), 11 and on are locked.
    ASSERT_NE(button(g, "Level10Button"), nullptr);
    EXPECT_TRUE(button(g, "Level10Button")->IsInteractable());
    EXPECT_TRUE(childUp(g.scene().Find("Level10Button"), "Play"));
    EXPECT_TRUE(childUp(g.scene().Find("Level9Button"), "Stars"));
    EXPECT_FALSE(button(g, "Level11Button")->interactable);
    EXPECT_TRUE(childUp(g.scene().Find("Level11Button"), "Lock"));
    EXPECT_TRUE(g.OnScreen("Locked"));
    ASSERT_TRUE(g.Do("press:PreviousPageButton"));
    ASSERT_TRUE(g.Settle());
    EXPECT_TRUE(g.OnScreen("1 / " + std::to_string(pages)));
    EXPECT_TRUE(g.OnScreen(config->File(1)->title));
    EXPECT_FALSE(g.OnScreen("Locked"));
    ASSERT_TRUE(g.Do("press:Level2Button"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::Gameplay; }));
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.status().playedLevel, 1);
    EXPECT_TRUE(g.OnScreen("Level 2"));

    ASSERT_TRUE(g.Do(g.Solution(1)));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }, 120.0));
    ASSERT_TRUE(g.Settle());
    EXPECT_TRUE(g.OnScreen("Level 2")) << "the card names the level won";
    EXPECT_EQ(g.manager().Progress.Level, 9);
    EXPECT_EQ(recordOnDisk(g).Level, 9) << "the record still has level 10 as the furthest";
    const std::string level2 = game::LevelsConfiguration::instance(g.scene())->File(1)->name;
    EXPECT_EQ(nlohmann::json::parse(readFile(g.data.file("stars.json")))[level2], 3);

    ASSERT_TRUE(g.Do("press:NextButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::Gameplay; }));
    EXPECT_EQ(g.status().playedLevel, 2) << "Next goes on from the replay";
    ASSERT_TRUE(g.Do(g.Solution(2)));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }, 120.0));
    EXPECT_EQ(recordOnDisk(g).Level, 9);

    ASSERT_TRUE(g.Do("press:MenuButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::Menu; }));
    ASSERT_TRUE(g.Settle());
    ASSERT_TRUE(g.Do("press:TapArea"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::Gameplay; }));
    EXPECT_EQ(g.status().playedLevel, 9) << "the menu plays the furthest level";
}

// A switch of the settings screen is on disk as soon as it is flipped: a player who turns the
// music off and closes the game without playing on finds it off.
TEST(Screens, ASettingsSwitchIsSavedWhenFlipped) {
    ScreenGame g(0);
    ASSERT_TRUE(g.Do("press:SettingsButton"));
    ASSERT_TRUE(g.Settle());
    ASSERT_TRUE(recordOnDisk(g).musicOn);
    for (const char* name : {"MusicButton", "SoundsButton", "VibrationButton"})
        ASSERT_TRUE(g.Do(std::string("press:") + name)) << name;
    const game::PlayerProgress saved = recordOnDisk(g);
    EXPECT_FALSE(saved.musicOn);
    EXPECT_FALSE(saved.sfxOn);
    EXPECT_FALSE(saved.hapticOn);
    ASSERT_TRUE(g.Do("press:MusicButton"));
    EXPECT_TRUE(recordOnDisk(g).musicOn);
}

// After the last level the furthest level starts over at the first, and the levels won stay
// reached through their stars: playable from the level select, as the next one is; a level
// never won past the furthest is locked.
TEST(Screens, LevelsWonStayReachedWhenTheListStartsOver) {
    const std::string stars = R"({"levels/05-something-to-aim-at.txt":2})";
    ScreenGame g(0, "", stars);
    const auto* config = game::LevelsConfiguration::instance(g.scene());
    int won = -1;
    for (size_t i = 0; i < config->AllLevels.size(); ++i)
        if (config->File(i)->name == "levels/05-something-to-aim-at.txt") won = static_cast<int>(i);
    ASSERT_GT(won, 1) << "the fixture names a shipped level past the first two";
    EXPECT_TRUE(g.manager().Reached(0));
    EXPECT_FALSE(g.manager().Reached(1));
    EXPECT_TRUE(g.manager().Reached(won));
    EXPECT_EQ(g.manager().stars().Best("levels/05-something-to-aim-at.txt"), 2);
}

// The level select pages through any number of levels: one level is one page with no page
// buttons.
TEST(Screens, TheLevelSelectOfOneLevelIsOnePage) {
    ScreenGame g(0, kLine);
    ASSERT_TRUE(g.Do("press:LevelsButton"));
    ASSERT_TRUE(g.Settle());
    EXPECT_TRUE(g.OnScreen("1 / 1"));
    EXPECT_TRUE(g.OnScreen("Fixture"));
    EXPECT_EQ(g.scene().Find("PreviousPageButton"), nullptr);
    EXPECT_EQ(g.scene().Find("NextPageButton"), nullptr);
    EXPECT_EQ(g.scene().Find("Level2Button"), nullptr);
}

// Every way of the back key, with the panels up once the screens settle: exactly those
// expected, never a screen of a level that is gone.
TEST(Screens, TheBackKeyGoesWherePlayersExpectAndShowsNoStalePanel) {
    struct Step {
        const char* what;
        const char* steps;
        GameState state;
        Panels up;
    };
    const Step steps[] = {
        {"in play, back pauses", "back", GameState::Pause, {PanelNameID::Pause}},
        {"in the pause popup, back plays on", "back", GameState::Gameplay, {PanelNameID::Gameplay}},
        {"the settings over the pause",
         "back press:SettingsButton",
         GameState::Pause,
         {PanelNameID::Settings}},
        {"back from the settings to the pause", "back", GameState::Pause, {PanelNameID::Pause}},
        {"and on playing", "back", GameState::Gameplay, {PanelNameID::Gameplay}},
        {"won", "E", GameState::GameOverWin, {PanelNameID::GameoverWin}},
        {"on the win card, back goes to the menu", "back", GameState::Menu, {PanelNameID::Menu}},
        {"on the menu, back does nothing", "back", GameState::Menu, {PanelNameID::Menu}},
        {"the settings over the menu",
         "press:SettingsButton",
         GameState::Menu,
         {PanelNameID::Settings}},
        {"back from the settings to the menu", "back", GameState::Menu, {PanelNameID::Menu}},
        {"the level select", "press:LevelsButton", GameState::Menu, {PanelNameID::LevelSelect}},
        {"back from the level select", "back", GameState::Menu, {PanelNameID::Menu}},
        {"the next level: back pauses it, no win card comes back",
         "press:TapArea back",
         GameState::Pause,
         {PanelNameID::Pause}},
        {"played on, won again", "back E", GameState::GameOverWin, {PanelNameID::GameoverWin}},
        {"Next, then back in play: the pause, not the old card",
         "press:NextButton back",
         GameState::Pause,
         {PanelNameID::Pause}},
        {"played on, lost", "back W", GameState::GameOverLose, {PanelNameID::GameoverLose}},
        {"on the lose card, back (three times) goes to the menu",
         "back back back",
         GameState::Menu,
         {PanelNameID::Menu}},
    };
    ScreenGame g(0, kLine);
    ASSERT_TRUE(g.Start());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(g.Do(s.steps));
        ASSERT_TRUE(g.RunUntil([&] { return g.state() == s.state; }, 20.0));
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.Up(), s.up);
        EXPECT_FALSE(g.OnScreen("Balls trapped: 0") && s.state != GameState::GameOverWin);
        EXPECT_EQ(g.scene().time().timeScale, s.state == GameState::Pause ? 0.0f : 1.0f);
    }
    // Every panel opened and closed, and every press, is in the trace.
    EXPECT_FALSE(g.Events("press").empty());
    int pauses = 0;
    for (const auto& e : g.Events("panel"))
        pauses += e["panel"] == "Pause" && e["action"] == "open" ? 1 : 0;
    EXPECT_EQ(pauses, 5);
}

// A screen left while it still fades in goes, as one left once shown does: a loss in the HUD's
// first moments, the back key on a card or a popup that has only begun to show.
TEST(Screens, AScreenLeftWhileItFadesInGoesAway) {
    struct Case {
        const char* what;
        std::string map;
        std::function<void(ScreenGame&)> play;
        GameState state;
        Panels up;
    };
    auto backAfter = [](ScreenGame& g, double seconds) {
        g.Seconds(seconds);
        g.scene().input().BackKey();
    };
    const Case cases[] = {
        {"a loss while the HUD fades in",
         Map(2, "~~~~~~~~\n~S....#~\n~~~~~~~~\n"),
         [](ScreenGame& g) {
             // Two bricks for a slide of four: lost at once.
             ASSERT_TRUE(g.Do("E"));
         },
         GameState::GameOverLose,
         {PanelNameID::GameoverLose}},
        {"back as the win card begins to show",
         kLine,
         [&](ScreenGame& g) {
             ASSERT_TRUE(g.Do("E"));
             ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }));
             backAfter(g, 0.1);
         },
         GameState::Menu,
         {PanelNameID::Menu}},
        {"back as the pause begins to show, and again",
         kLine,
         [&](ScreenGame& g) {
             ASSERT_TRUE(g.Start());
             ASSERT_TRUE(g.Settle());
             backAfter(g, 0.0);
             backAfter(g, 0.1);
         },
         GameState::Gameplay,
         {PanelNameID::Gameplay}},
        {"back as the settings begin to show over the menu",
         kLine,
         [&](ScreenGame& g) {
             ASSERT_TRUE(g.Do("press:SettingsButton"));
             backAfter(g, 0.1);
         },
         GameState::Menu,
         {PanelNameID::Menu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenGame g(0, c.map);
        c.play(g);
        ASSERT_TRUE(g.RunUntil([&] { return g.state() == c.state; }, 20.0));
        ASSERT_TRUE(g.Settle());
        EXPECT_EQ(g.Up(), c.up);
        g.Seconds(2.0);
        EXPECT_EQ(g.Up(), c.up) << "a screen came back";
        EXPECT_TRUE(game::GUISystem::instance->Settled());
    }
}

// The four ways to lose, each named on the lose card and in the trace in the words of the
// solver's grid model.
TEST(Screens, EachLossSaysWhyInTheModelsWords) {
    struct Case {
        const char* what;
        std::string map;
        char swipe;
        solver::LossReason model;
        const char* trace;
    };
    const Case cases[] = {
        {"over the edge", kLine, 'W', solver::LossReason::Fell, "fell"},
        {"across a hole", Map(10, "~~~~~~~~\n~S.~..#~\n~~~~~~~~\n"), 'E',
         solver::LossReason::IntoWater, "intoWater"},
        {"the last brick on an open wall", Map(2, "~~~~~~\n~S..#~\n~~~~~~\n"), 'E',
         solver::LossReason::EmptyTower, "emptyTower"},
        {"a slide longer than the tower", Map(2, "~~~~~~~~\n~S....#~\n~~~~~~~~\n"), 'E',
         solver::LossReason::OutOfBricks, "outOfBricks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::LevelFile file = game::LevelFile::Parse(c.map, "fixture.txt");
        const solver::Board board(file);
        solver::GridGame model(board);
        const solver::SwipeResult r = model.Play(*solver::SwipeFromLetter(c.swipe));
        ASSERT_EQ(r.outcome, solver::Outcome::Lost);
        ASSERT_EQ(r.loss, c.model) << "the fixture loses another way in the model";

        ScreenGame g(0, c.map);
        ASSERT_TRUE(g.Start());
        ASSERT_TRUE(g.Do(std::string(1, c.swipe)));
        ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverLose; }));
        ASSERT_TRUE(g.Settle());
        const auto losses = g.Events("loss");
        ASSERT_EQ(losses.size(), 1u);
        EXPECT_EQ(losses[0]["reason"], c.trace);
        EXPECT_EQ(game::ToString(g.status().loss), std::string(c.trace));
        const game::LossReason reason = g.status().loss;
        EXPECT_TRUE(g.OnScreen(game::PlayerText(reason))) << game::PlayerText(reason);
    }
}

// A tap on Next while the win card still fades in is not lost: the next level starts as soon as
// the button takes presses. A tap beside the button does nothing.
TEST(Screens, ATapOnNextDuringTheCardsFadeIsKept) {
    ScreenGame g(0, kLine);
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.Do("E"));
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::GameOverWin; }));
    g.Seconds(0.2);
    engine::Button* next = button(g, "NextButton");
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->IsInteractable()) << "the card should still be fading in";
    const engine::Vector2 at = next->GetComponent<engine::RectTransform>()->screenRect().center();
    g.scene().input().PointerDown(40, 40);
    g.scene().input().PointerUp(40, 40);
    g.Frame();
    g.scene().input().PointerDown(at.x, at.y);
    g.Frame();
    g.scene().input().PointerUp(at.x, at.y);
    g.Frame();
    const int loads = g.manager().levelLoads();
    ASSERT_TRUE(g.RunUntil([&] { return g.manager().levelLoads() == loads + 1; }, 2.0))
        << "the tap was lost";
    ASSERT_TRUE(g.RunUntil([&] { return g.state() == GameState::Gameplay; }));
    EXPECT_EQ(g.Events("press").back()["button"], "NextButton");
}

// The window losing its focus (a phone game going to the background) pauses a level in play and
// saves; coming back leaves the pause to the player. On the menu nothing is paused.
TEST(Screens, LosingTheFocusPausesTheLevel) {
    ScreenGame g(0, kLine);
    g.scene().NotifyApplicationPause(true);
    g.scene().NotifyApplicationPause(false);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.state(), GameState::Menu);
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.Settle());
    g.scene().NotifyApplicationPause(true);
    g.scene().NotifyApplicationPause(false);
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.state(), GameState::Pause);
    EXPECT_EQ(g.Up(), (Panels{PanelNameID::Pause}));
    ASSERT_TRUE(g.Do("press:ResumeButton"));
    ASSERT_TRUE(g.Settle());
    EXPECT_EQ(g.state(), GameState::Gameplay);
    EXPECT_EQ(g.Up(), (Panels{PanelNameID::Gameplay}));
}

// A level starts with its number and title; the first level teaches the swipe, the first level
// with a dead end the undo, and each lesson goes once the player has done what it says. The undo
// is taught once: learnt, it is not given again.
TEST(Screens, TitlesAndLessonsAtTheStartOfALevel) {
    {
        ScreenGame g(0);
        ASSERT_TRUE(g.Start());
        g.Seconds(1.0);
        const std::string title = game::LevelsConfiguration::instance(g.scene())->File(0)->title;
        EXPECT_TRUE(g.OnScreen("Level 1"));
        EXPECT_TRUE(g.OnScreen(title));
        EXPECT_TRUE(g.OnScreen(game::GUIGameplayController::kSwipeLesson));
        g.Seconds(3.0);
        EXPECT_FALSE(g.OnScreen(title)) << "the title card goes";
        ASSERT_TRUE(g.AtRest() && g.Do(g.Solution(0).substr(0, 1)));
        EXPECT_FALSE(g.OnScreen(game::GUIGameplayController::kSwipeLesson));
    }
    // The first shipped level with a dead end.
    int undoLevel = -1;
    {
        ScreenGame probe(0);
        const auto* config = game::LevelsConfiguration::instance(probe.scene());
        for (size_t i = 0; i < config->AllLevels.size() && undoLevel < 0; ++i)
            if (solver::Solve(*config->File(i)).deadEnds > 0) undoLevel = static_cast<int>(i);
    }
    ASSERT_GE(undoLevel, 1);
    ScreenGame g(undoLevel);
    ASSERT_TRUE(g.Start());
    g.Seconds(1.0);
    EXPECT_TRUE(g.OnScreen(game::GUIGameplayController::kUndoLesson));
    EXPECT_FALSE(g.OnScreen(game::GUIGameplayController::kSwipeLesson));
    // A slide, then the swipe back towards the wall just laid: the undo.
    const std::string first = g.Solution(undoLevel).substr(0, 1);
    const std::string back = first == "N" ? "S" : first == "S" ? "N" : first == "E" ? "W" : "E";
    ASSERT_TRUE(g.AtRest() && g.Do(first));
    EXPECT_TRUE(g.OnScreen(game::GUIGameplayController::kUndoLesson)) << "not undone yet";
    ASSERT_TRUE(g.AtRest() && g.Do(back));
    ASSERT_EQ(g.move()->undosMade(), 1);
    g.Frame();
    EXPECT_FALSE(g.OnScreen(game::GUIGameplayController::kUndoLesson));
    EXPECT_EQ(g.manager().Progress.finishedTutorials, 1);
    ASSERT_TRUE(g.Do("press:RestartButton"));
    ASSERT_TRUE(g.AtRest());
    EXPECT_FALSE(g.OnScreen(game::GUIGameplayController::kUndoLesson)) << "taught once";
}
