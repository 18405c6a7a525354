/*
 * Plays pointer gestures against three buttons and checks which of them are clicked. The fixture
 * builds the scene and gives each button a listener that appends the button's name to a shared
 * list; gestures go into the scene's input one step at a time, each followed by a frame in which
 * the event system can act on it. The list is not cleared between gestures, so a test that plays
 * several either clears it or expects the names to add up. The expected results rest on the button
 * rectangles laid out on a 1080 x 1920 screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Frames.h"

using namespace engine;
using testing_support::StepFrames;

namespace {

// Screen 1080 x 1920 (one pixel per reference pixel). Buttons, in hierarchy order:
//   A  x 340..740, y 860..1060
//   B  x 540..940, y 860..1060   (after A, so drawn over it where they overlap)
//   C  x 340..740, y 260..460    (inside a canvas group of its own)
const Vector2 kOnlyA{400, 960}, kAB{640, 960}, kOnlyB{900, 960}, kC{540, 360}, kNothing{100, 100},
    kGap{540, 700};

struct Step {
    // Down and Up as separate steps fall into different frames, while Tap puts both into one, so a
    // press that starts and ends between two frames is covered too.
    enum Kind { Down, Move, Up, Tap } kind;  // Tap: down and up within one frame
    Vector2 at;
};

class Clicks : public testing::Test {
protected:
    Clicks() {
        scene.input().SetScreenSize(1080, 1920);
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        events = canvas->AddComponent<EventSystem>();
        a = MakeButton(canvas, "A", {0, 0});
        b = MakeButton(canvas, "B", {200, 0});
        GameObject* groupGo = scene.CreateGameObject("group", &canvas->transform());
        group = groupGo->AddComponent<CanvasGroup>();
        c = MakeButton(groupGo, "C", {0, -600});
        // One frame passes before a test sends its first pointer event.
        StepFrames(scene, 1);
    }

    Button* MakeButton(GameObject* parent, const char* name, Vector2 at) {
        GameObject* go = scene.CreateGameObject(name, &parent->transform());
        // Positions are offsets from the parent's centre at 540, 960. B, at +200, spans x 540 to
        // 940 and overlaps A, which spans 340 to 740; C, at -600, is centred on y 360.
        go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {400, 200}, at);
        go->AddComponent<Image>();
        Button* btn = go->AddComponent<Button>();
        // The lambda keeps the pointer and not a copy of the text, so the name must outlive the
        // button, as a string literal does.
        btn->onClick.AddListener([this, name] { clicked.push_back(name); });
        return btn;
    }

    // A gesture may be split over several calls: nothing here releases a pointer that is still
    // down, which lets a test change the scene in the middle of a press.
    void Play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            Input& in = scene.input();
            switch (s.kind) {
                case Step::Down:
                    in.PointerDown(s.at.x, s.at.y);
                    break;
                case Step::Move:
                    in.PointerMove(s.at.x, s.at.y);
                    break;
                case Step::Up:
                    in.PointerUp(s.at.x, s.at.y);
                    break;
                case Step::Tap:
                    in.PointerDown(s.at.x, s.at.y);
                    in.PointerUp(s.at.x, s.at.y);
                    break;
            }
            StepFrames(scene, 1);
        }
    }

    // Names are joined without a separator, so "AA" means two clicks on A and an empty string
    // means no click.
    std::string Clicked() const {
        std::string out;
        for (const auto& s : clicked) out += s;
        return out;
    }

    Scene scene;
    EventSystem* events = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(Clicks, PressAndReleaseOnTheSameTopMostInteractableButtonClicksIt) {
    // steps | buttons clicked
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"tap on A", {{Step::Down, kOnlyA}, {Step::Up, kOnlyA}}, "A"},
        {"tap within one frame", {{Step::Tap, kC}}, "C"},
        {"overlap goes to the later sibling", {{Step::Down, kAB}, {Step::Up, kAB}}, "B"},
        {"wobble inside the button",
         {{Step::Down, kOnlyB}, {Step::Move, kAB}, {Step::Up, kAB}},
         "B"},
        {"two taps, two clicks", {{Step::Tap, kOnlyA}, {Step::Tap, kOnlyA}}, "AA"},
        {"press on A, release on B", {{Step::Down, kOnlyA}, {Step::Up, kOnlyB}}, ""},
        {"press on C, slide off, release outside",
         {{Step::Down, kC}, {Step::Move, kGap}, {Step::Up, kGap}},
         ""},
        {"press on C, leave and come back",
         {{Step::Down, kC}, {Step::Move, kGap}, {Step::Up, kC}},
         "C"},
        {"swipe from nothing across A onto B",
         {{Step::Down, kNothing}, {Step::Move, kOnlyA}, {Step::Move, kAB}, {Step::Up, kOnlyB}},
         ""},
        {"swipe from nothing ending on C", {{Step::Down, kGap}, {Step::Up, kC}}, ""},
        {"release without a press", {{Step::Up, kOnlyA}}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All cases share one scene, so the list is cleared here and no case may leave a press
        // behind. The check on pressedButton below catches a leak before it can spoil the next
        // case.
        clicked.clear();
        Play(k.steps);
        EXPECT_EQ(Clicked(), k.expected);
        EXPECT_EQ(events->pressedButton(), nullptr);
    }
}

TEST_F(Clicks, ButtonsThatCannotTakeThePressAreSkippedOrNothingIsClicked) {
    // what is switched off | tap at | clicked
    struct Case {
        const char* what;
        std::function<void(bool off)> toggle;
        Vector2 at;
        const char* expected;
    };
    // At kAB a refused press falls through to A, which lies under B. Nothing lies under C, so
    // there the tap is lost.
    const Case cases[] = {
        {"B not interactable: A under it takes the tap", [&](bool off) { b->interactable = !off; },
         kAB, "A"},
        {"B inactive", [&](bool off) { b->gameObject()->SetActive(!off); }, kAB, "A"},
        {"B disabled", [&](bool off) { b->SetEnabled(!off); }, kAB, "A"},
        {"group above C not interactable", [&](bool off) { group->interactable = !off; }, kC, ""},
        {"group above C lets raycasts through", [&](bool off) { group->blocksRaycasts = !off; }, kC,
         ""},
        {"event system disabled", [&](bool off) { events->SetEnabled(!off); }, kOnlyA, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clicked.clear();
        k.toggle(true);
        Play({{Step::Down, k.at}, {Step::Up, k.at}});
        EXPECT_EQ(Clicked(), k.expected);
        // Undoes the case's change, as the next case runs on the same objects.
        k.toggle(false);
        Play({{Step::Down, k.at}, {Step::Up, k.at}});
        // The list still holds the first tap's result, so the second is appended to it: for the B
        // cases "A" becomes "AB".
        EXPECT_EQ(Clicked(), std::string(k.expected) + (k.at == kAB  ? "B"
                                                        : k.at == kC ? "C"
                                                                     : "A"))
            << "switched back on, the tap reaches the button again";
    }
}

TEST_F(Clicks, APressCutByTheEventSystemGoingOffNeverClicks) {
    // The press is left open on purpose; the release comes only after the event system has been
    // off and on again.
    Play({{Step::Down, kOnlyA}});
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->currentTint(), a->pressedColor);
    events->SetEnabled(false);
    // No frame has run since the switch, so disabling must drop the press at once and not on the
    // next update.
    EXPECT_FALSE(a->isPressed());
    Play({{Step::Move, kOnlyA}});
    events->SetEnabled(true);
    // The release lands on A, but the press it belonged to is gone, so it counts as a release
    // without a press.
    Play({{Step::Up, kOnlyA}});
    EXPECT_EQ(Clicked(), "");

    // A handler that switches the event system off (an input lock) still lets the other handlers
    // of the same click run, and the next tap is refused until it is back on.
    a->onClick.AddListener([this] { events->SetEnabled(false); });
    a->onClick.AddListener([this] { clicked.push_back("after"); });
    Play({{Step::Tap, kOnlyA}});
    // The fixture's own listener runs first and adds "A", the second switches the event system
    // off, and the third still adds "after".
    EXPECT_EQ(Clicked(), "Aafter");
    Play({{Step::Tap, kOnlyA}});
    EXPECT_EQ(Clicked(), "Aafter");
}

TEST_F(Clicks, ButtonAtFollowsTheLayoutOnAnotherScreen) {
    // On a screen half the size every rectangle halves.
    scene.input().SetScreenSize(540, 960);
    // No frame runs after the resize, so the lookup must use the new layout straight away. A now
    // spans x 170 to 370 and y 430 to 530, and the halved point is 200, 480.
    EXPECT_EQ(events->ButtonAt({kOnlyA.x / 2, kOnlyA.y / 2}), a);
    EXPECT_EQ(events->ButtonAt({kAB.x / 2, kAB.y / 2}), b);
    EXPECT_EQ(events->ButtonAt(kOnlyA), nullptr);
}

}  // namespace
