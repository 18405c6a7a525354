#include "app/PrimaryPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::PrimaryPointer;
using Kind = PrimaryPointer::Event::Kind;
using Phase = PrimaryPointer::TouchPhase;
using Touch = PrimaryPointer::Touch;

// Every event waiting, frame by frame, written as "D10,20 M.. U.." with "|" between frames.
std::string drain(PrimaryPointer& p) {
    std::string out;
    for (int frame = 0; p.waiting() && frame < 100; ++frame) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (const PrimaryPointer::Event& e : p.TakeForFrame()) {
            if (!first) out += " ";
            first = false;
            out += e.kind == Kind::Down ? "D" : e.kind == Kind::Move ? "M" : "U";
            out +=
                std::to_string(static_cast<int>(e.x)) + "," + std::to_string(static_cast<int>(e.y));
        }
    }
    return out;
}

TEST(PrimaryPointerTest, FirstFingerIsThePointerAndLaterFingersAreIgnored) {
    PrimaryPointer p;
    p.OnTouch(Phase::Start, {{7, 10, 20, true}});
    // A second finger lands, moves and lifts while the first is down.
    p.OnTouch(Phase::Start, {{7, 10, 20, false}, {8, 500, 500, true}});
    p.OnTouch(Phase::Move, {{7, 10, 20, false}, {8, 600, 400, true}});
    p.OnTouch(Phase::Move, {{7, 30, 20, true}, {8, 600, 400, false}});
    p.OnTouch(Phase::End, {{7, 30, 20, false}, {8, 650, 400, true}});
    p.OnTouch(Phase::Move, {{7, 90, 20, true}});
    p.OnTouch(Phase::End, {{7, 95, 21, true}});
    EXPECT_EQ(drain(p), "D10,20 | M90,20 U95,21");
    EXPECT_FALSE(p.pressed());
}

TEST(PrimaryPointerTest, FingerLeftBehindByTheFirstStaysIgnoredUntilTheScreenIsEmpty) {
    PrimaryPointer p;
    p.OnTouch(Phase::Start, {{1, 10, 10, true}});
    p.OnTouch(Phase::Start, {{1, 10, 10, false}, {2, 200, 200, true}});
    p.OnTouch(Phase::End, {{2, 200, 200, false}, {1, 12, 10, true}});
    // Finger 2 is still down and moves, lifts: none of it reaches the game.
    p.OnTouch(Phase::Move, {{2, 250, 200, true}});
    p.OnTouch(Phase::End, {{2, 260, 200, true}});
    // The next finger on an empty screen is the pointer again.
    p.OnTouch(Phase::Start, {{3, 40, 50, true}});
    p.OnTouch(Phase::Cancel, {{3, 41, 52, true}});
    EXPECT_EQ(drain(p), "D10,10 | U12,10 | D40,50 | U41,52");
}

TEST(PrimaryPointerTest, TwoFingersLandingTogetherGiveOnePointer) {
    PrimaryPointer p;
    p.OnTouch(Phase::Start, {{4, 100, 100, true}, {5, 300, 300, true}});
    p.OnTouch(Phase::Move, {{4, 100, 100, false}, {5, 330, 300, true}});
    p.OnTouch(Phase::End, {{4, 120, 100, true}, {5, 330, 300, true}});
    EXPECT_EQ(drain(p), "D100,100 | U120,100");
}

TEST(PrimaryPointerTest, PressAndReleaseNeverShareAFrame) {
    // A quick swipe whose events all arrive between two frames: the game must still read the
    // press where it happened, or the swipe would have no length.
    PrimaryPointer p;
    p.OnTouch(Phase::Start, {{1, 100, 100, true}});
    p.OnTouch(Phase::Move, {{1, 150, 100, true}});
    p.OnTouch(Phase::Move, {{1, 200, 100, true}});
    p.OnTouch(Phase::End, {{1, 210, 100, true}});
    p.OnTouch(Phase::Start, {{2, 5, 5, true}});
    p.OnTouch(Phase::End, {{2, 5, 5, true}});
    EXPECT_EQ(drain(p), "D100,100 | M200,100 U210,100 | D5,5 | U5,5");
}

TEST(PrimaryPointerTest, LostEndEventIsMadeUpWhenTheBrowserListsNoFinger) {
    PrimaryPointer p;
    p.OnTouch(Phase::Start, {{1, 10, 10, true}});
    p.OnTouch(Phase::Move, {{1, 20, 10, true}});
    // The end of finger 1 never came; the next event shows an empty screen but for a new finger.
    p.OnTouch(Phase::End, {{9, 70, 70, true}});
    EXPECT_EQ(drain(p), "D10,10 | M20,10 U20,10");
    EXPECT_FALSE(p.pressed());
}

TEST(PrimaryPointerTest, MouseDrivesThePointerOnlyWithNoFingerDown) {
    PrimaryPointer p;
    p.OnMouseMove(1, 1);     // hovering: nothing
    p.OnMouseDown(2, 5, 5);  // right button: nothing
    p.OnMouseDown(0, 10, 10);
    p.OnMouseMove(40, 10);
    p.OnTouch(Phase::Start, {{1, 300, 300, true}});  // a finger while the button is held
    p.OnTouch(Phase::End, {{1, 300, 300, true}});
    p.OnMouseUp(2, 41, 10);
    p.OnMouseUp(0, 50, 10);
    EXPECT_EQ(drain(p), "D10,10 | M40,10 U50,10");

    p.OnTouch(Phase::Start, {{1, 300, 300, true}});
    p.OnMouseDown(0, 10, 10);  // a finger is down: the mouse waits
    p.OnTouch(Phase::End, {{1, 310, 300, true}});
    p.OnMouseDown(0, 20, 20);
    p.OnMouseUp(0, 20, 20);
    EXPECT_EQ(drain(p), "D300,300 | U310,300 | D20,20 | U20,20");
}

TEST(PrimaryPointerTest, CancelReleasesWhereThePointerWas) {
    PrimaryPointer p;
    p.Cancel();
    EXPECT_FALSE(p.waiting());
    p.OnTouch(Phase::Start, {{1, 10, 10, true}});
    p.OnTouch(Phase::Move, {{1, 60, 10, true}});
    p.Cancel();
    // The finger's own end event after the cancel changes nothing.
    p.OnTouch(Phase::End, {{1, 70, 10, true}});
    EXPECT_EQ(drain(p), "D10,10 | M60,10 U60,10");
    p.OnMouseDown(0, 1, 2);
    p.Cancel();
    p.OnMouseUp(0, 3, 4);
    EXPECT_EQ(drain(p), "D1,2 | U1,2");
}

}  // namespace
