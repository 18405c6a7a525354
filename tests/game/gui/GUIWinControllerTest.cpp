/*
 * Drives the win card by hand: a panel is built in a manager test scene, its handlers are called
 * directly, and the labels and star images are read back. The level and ball lines depend on state
 * outside the panel, the manager's progress and a tagged spawner in the scene, so those tests
 * create a manager and run one frame before building the panel. The star test needs only the panel
 * and its own fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerTestScene.h"
#include "game/core/Tags.h"
#include "game/gui/GUIWinController.h"
#include "game/outcome/CloneBalls.h"
#include "support/Frames.h"

using testing_support::StepFrames;

namespace {

// The scene owns the objects made here and `win` is a plain pointer to one of their components, so
// `env` must outlive the panel.
struct WinPanel {
    explicit WinPanel(game_test::ManagerTestScene& env) {
        engine::GameObject* go = env.scene.CreateGameObject("GameoverWin");
        win = go->AddComponent<game::GUIWinController>();
        auto text = [&](const char* name) {
            return engine::Ref<engine::Text>(
                env.scene.CreateGameObject(name, &go->transform())->AddComponent<engine::Text>());
        };
        win->LevelText = text("LevelText");
        win->ballsText = text("BallsText");
        win->textMesh = text("StarLine");
        // No real count yields a question mark, so a test can tell an untouched line from a
        // rewritten one.
        win->ballsText->text = "Balls trapped: ?";
        for (int i = 0; i < 3; ++i)
            win->starsImages.emplace_back(env.scene.CreateGameObject("Star", &go->transform())
                                              ->AddComponent<engine::Image>());
    }
    game::GUIWinController* win;
};

}  // namespace

// The card names the level just played, whatever the record counted: a record from a longer
// list plays the list's entry at Level modulo the count, and that is the number shown.
TEST(GUIWinController, ShowsTheWonLevelAndWrapsAfterTheLast) {
    // levels | Level played | level text | Level afterwards
    struct Case {
        int levels, levelPlayed;
        const char* text;
        int levelAfter;
    };
    // The third and fifth rows both end with Level at 0 in a list of three, yet one shows Level 3
    // and the other Level 1, so the number cannot be worked out from the new Level and the count
    // alone. In the fifth row 6 % 3 = 0 picks the first entry, shown as Level 1.
    const Case cases[] = {
        {3, 0, "Level 1", 1}, {3, 1, "Level 2", 2},
        {3, 2, "Level 3", 0},                        // the last level: the list starts over
        {1, 0, "Level 1", 0}, {3, 6, "Level 1", 0},  // a record from a longer list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" of ") + std::to_string(c.levels));
        game_test::ManagerTestScene env(c.levels);
        game::GameManager* gm = env.CreateManager();
        gm->Progress.Level = c.levelPlayed;
        StepFrames(env.scene, 1);
        WinPanel panel(env);
        engine::GameObject* spot = env.scene.CreateGameObject("CloneSpot");
        spot->tag = game::Tags::CLONE_SPOT;
        spot->AddComponent<game::CloneBalls>()->howManyBallsCanBeSpawn = 24;
        // The win must come first: it moves Level on, and the card shown afterwards still has to
        // name the level before that move.
        gm->OnLevelWin();
        panel.win->UI_OnPreShowEvent();
        EXPECT_EQ(panel.win->LevelText->text, c.text);
        EXPECT_EQ(gm->Progress.Level, c.levelAfter);
        EXPECT_EQ(panel.win->ballsText->text, "Balls trapped: 24");
    }
}

TEST(GUIWinController, WithoutASpawnerTheBallsLineIsLeftAlone) {
    game_test::ManagerTestScene env(2);
    game::GameManager* gm = env.CreateManager();
    StepFrames(env.scene, 1);
    WinPanel panel(env);
    // Set directly, with no win reported: the card again names the entry before Level, so index 1
    // reads as Level 1.
    gm->Progress.Level = 1;
    panel.win->UI_OnPreShowEvent();
    EXPECT_EQ(panel.win->LevelText->text, "Level 1");
    EXPECT_EQ(panel.win->ballsText->text, "Balls trapped: ?");
}

TEST(GUIWinController, StarsAndTheStarLine) {
    game_test::ManagerTestScene env(1);
    WinPanel panel(env);
    game::GUIWinController& w = *panel.win;
    w.maxBallAmount = 40;
    w.TurnOffImages();
    for (auto& img : w.starsImages) EXPECT_FALSE(img->enabled());
    // Stars are numbered from 1, so asking for 2 switches on index 1; the first argument goes only
    // into the line.
    w.GiveStars(31, 2);
    EXPECT_FALSE(w.starsImages[0]->enabled()) << "only the star asked for";
    EXPECT_TRUE(w.starsImages[1]->enabled());
    EXPECT_FALSE(w.starsImages[2]->enabled());
    EXPECT_EQ(w.textMesh->text, "31 out of 40");
    w.GiveStars(40, 3);
    EXPECT_TRUE(w.starsImages[1]->enabled()) << "the others keep their state";
    EXPECT_TRUE(w.starsImages[2]->enabled());
    w.GiveStars(5, 4);  // no fourth star: only the line changes
    EXPECT_EQ(w.textMesh->text, "5 out of 40");
}
