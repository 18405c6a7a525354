#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "game/gui/GUICanvasGroupAnimator.h"

using namespace gui_test;
using testing_support::StepFrames;

TEST(GUICanvasGroupAnimator, OpensFromZeroClosesToInactiveAndCanRunInRealTime) {
    GuiScene g({.showPopupTime = 0.5f, .hidePopusTime = 0.5f});
    engine::GameObject* host = g.scene.CreateGameObject("Toast", &g.canvas->transform());
    engine::GameObject* view = g.scene.CreateGameObject("View", &host->transform());
    engine::CanvasGroup* cg = view->AddComponent<engine::CanvasGroup>();
    auto* anim = host->AddComponent<game::GUICanvasGroupAnimator>();
    ASSERT_EQ(anim->viewCG.get(), cg);
    EXPECT_FALSE(anim->isPanelVisible) << "never set when created";

    // Fully open already: nothing happens.
    anim->OpenPanel(false);
    EXPECT_EQ(g.scene.tweens().count(), 0u);

    // Half faded: starts again from 0.
    cg->alpha = 0.5f;
    anim->OpenPanel(false);
    EXPECT_EQ(cg->alpha, 0.0f);
    g.Seconds(0.6);
    EXPECT_EQ(cg->alpha, 1.0f);
    EXPECT_TRUE(anim->isPanelVisible);
    EXPECT_TRUE(cg->interactable) << "the animator leaves input alone";

    // Inactive but not transparent: still fades out and ends inactive.
    view->SetActive(false);
    anim->ClosePanel();
    g.Seconds(0.6);
    EXPECT_EQ(cg->alpha, 0.0f);
    EXPECT_FALSE(view->activeSelf());
    EXPECT_FALSE(anim->isPanelVisible);
    anim->ClosePanel();  // fully hidden: nothing
    EXPECT_EQ(g.scene.tweens().count(), 0u);

    // Time scale 0: a real-time open completes, the game-time close does not move.
    g.scene.time().timeScale = 0.0f;
    anim->OpenPanel(true);
    StepFrames(g.scene, 40);
    EXPECT_EQ(cg->alpha, 1.0f);
    EXPECT_TRUE(anim->isPanelVisible);
    anim->ClosePanel();
    StepFrames(g.scene, 40);
    EXPECT_EQ(cg->alpha, 1.0f);
    EXPECT_TRUE(view->activeSelf());
}
