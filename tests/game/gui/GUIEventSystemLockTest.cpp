#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace gui_test;
using testing_support::StepFrames;

namespace {

// A full-screen button on the fixture's canvas that counts its clicks and, like the game's
// buttons, asks for the input lock.
struct LockedButton {
    explicit LockedButton(GuiScene& g) : g(g) {
        engine::GameObject* go = g.scene.CreateGameObject("Button", &g.canvas->transform());
        go->AddComponent<engine::RectTransform>()->Stretch();
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        b->onClick.AddListener([this] { ++clicks; });
        b->onClick.AddListener([this] { this->g.manager->ButtonOnClick(); });
    }
    void Tap() {
        g.scene.input().PointerDown(500, 900);
        g.scene.input().PointerUp(500, 900);
        StepFrames(g.scene, 1);
    }
    GuiScene& g;
    int clicks = 0;
};

}  // namespace

TEST(GUIEventSystemLock, AClickLocksInputForLockTimer) {
    GuiScene g;
    LockedButton button(g);
    // tap after this many frames since the last accepted one | clicks so far
    struct Step {
        int wait;
        int clicks;
    };
    const Step steps[] = {{0, 1}, {5, 1}, {5, 1}, {3, 2}, {14, 3}};
    for (const Step& s : steps) {
        StepFrames(g.scene, s.wait);
        button.Tap();
        EXPECT_EQ(button.clicks, s.clicks) << "after waiting " << s.wait << " frames";
    }
    EXPECT_TRUE(g.lock->locked);
    EXPECT_FALSE(g.eventSystem->enabled());
    g.Seconds(0.25);
    EXPECT_FALSE(g.lock->locked);
    EXPECT_TRUE(g.eventSystem->enabled());
}

TEST(GUIEventSystemLock, ALockMadeByLockOutlastsLockForTime) {
    GuiScene g;
    LockedButton button(g);
    g.lock->Lock();
    g.lock->LockForTime();  // refused: already locked, and no return is scheduled
    g.Seconds(1.0);
    button.Tap();
    EXPECT_EQ(button.clicks, 0);
    EXPECT_TRUE(g.lock->locked);
    g.lock->Unlock();
    button.Tap();
    EXPECT_EQ(button.clicks, 1);

    // The scheduled return of a timed lock is not cancelled: it frees a newer lock too.
    g.Seconds(0.5);
    g.lock->LockForTime();
    g.lock->Unlock();
    g.lock->Lock();
    g.Seconds(0.25);
    EXPECT_FALSE(g.lock->locked);
    EXPECT_TRUE(g.eventSystem->enabled());
}

TEST(GUIEventSystemLock, ASecondLockRemovesItsObjectAndTheFirstStays) {
    GuiScene g;
    engine::Ref<engine::GameObject> other(g.scene.CreateGameObject("OtherEventSystem"));
    other->AddComponent<engine::EventSystem>();
    other->AddComponent<game::GUIEventSystemLock>();
    StepFrames(g.scene, 1);
    EXPECT_FALSE(other) << "the second lock's object is gone";
    EXPECT_EQ(game::GUIEventSystemLock::instance.get(), g.lock);
}
