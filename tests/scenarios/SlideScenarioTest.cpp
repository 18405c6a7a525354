/*
 * Plays short levels written as text maps, frame by frame, and checks slides, undo, winning,
 * losing, swipe reading, animation and camera against what the game reports. A test builds its own
 * LevelPlay and calls Start before anything else; a swipe then begins a slide, and WaitSettled,
 * RunUntil or Seconds carries the scene's clock forward until there is something to check. Results
 * are read from the status, the tower, the move component and the scene's objects, so a check made
 * before the clock has moved sees the slide just begun, and one made after settling sees its
 * outcome.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/io/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/Templates.h"
#include "game/core/ObjectNames.h"
#include "game/movement/ChooseAnimation.h"
#include "game/movement/LockCameraSkyrig.h"
#include "game/tower/UpdateTopPosition.h"
#include "scenarios/LevelPlay.h"

using engine::Vector3;
using game::GameState;
using testing_support::LevelPlay;

namespace {

// A loop of four slides: East 4, North 3, West 4, then South closes against the first wall.
// The wall's pieces span 4 cells along x and 3 along z: 4 x 3 x 2 = 24 balls.
const char* kLoop =
    "title loop\n"
    "bricks 20\n"
    "map\n"
    "~~~~~#~\n"
    "#......\n"
    ".......\n"
    ".......\n"
    ".S....#\n"
    ".......\n";

}  // namespace

TEST(Slides, OrdinarySlideLaysItsCellsFromTheStartAheadOfTheTowerTakingBricksFromTheTop) {
    LevelPlay play(kLoop);
    play.Start();
    const Vector3 start = play.cell(1, 4);
    EXPECT_EQ(play.move().positionToMove, start);
    // Both ends are remembered by pointer before the swipe, so that the later checks tell which
    // end lost a brick and not just that the tower got shorter.
    engine::GameObject* top = play.tower().Top();
    engine::GameObject* bottom = play.tower().Bottom();
    const game::GameStatus standing = play.status();
    EXPECT_TRUE(standing.readsSwipe);
    EXPECT_TRUE(standing.towerSettled);
    EXPECT_EQ(standing.slides, 0);
    EXPECT_EQ(standing.bricksLeft, 20);

    ASSERT_TRUE(play.Swipe('E'));
    EXPECT_EQ(play.status().slides, 1);
    EXPECT_FALSE(play.status().towerSettled) << "the tower is on its way";
    // The first brick lies on the start cell in the very frame of the swipe, under the tower.
    EXPECT_EQ(play.wallPieces(), 1);
    EXPECT_EQ(play.status().bricksLeft, 19);
    EXPECT_EQ(play.tower().size(), 19);
    EXPECT_NE(play.tower().Top(), top) << "the top brick went into the wall";
    EXPECT_EQ(play.tower().Bottom(), bottom);
    EXPECT_EQ(play.move().positionToMove.x, play.cell(5, 4).x);

    // The slide covers columns 1 to 4 and stops in column 5, against the rock in column 6. After
    // 0.16 s all four pieces must lie there while the tower has not yet reached column 4.
    play.Seconds(0.16);
    EXPECT_EQ(play.wallPieces(), 4) << "the wall is laid ahead of the tower";
    EXPECT_LT(play.tower().Bottom()->transform().position().x, play.cell(4, 4).x);
    ASSERT_TRUE(play.WaitSettled());
    EXPECT_EQ(play.status().bricksLeft, 16);
    EXPECT_EQ(play.tower().size(), 16);
    // One finished slide leaves one entry on the stack of earlier positions, and that entry is
    // where the slide began. An undo goes back to it.
    EXPECT_EQ(play.move().currentPreviousPositionIndex, 1);
    EXPECT_EQ(play.move().previousPosition.back(), start);
    EXPECT_EQ(play.state(), GameState::Gameplay);
}

TEST(Slides, ClosingSlideWinsWithTheCapacityOfTheWallsBoxOnTheWinTimeline) {
    LevelPlay play(kLoop);
    play.Start();
    for (char d : {'E', 'N', 'W'}) {
        ASSERT_TRUE(play.Swipe(d));
        ASSERT_TRUE(play.WaitSettled());
    }
    // Three sides alone must not start the win; this guards against a wall being taken as closed
    // too early.
    EXPECT_FALSE(play.status().winUnderway);
    engine::LogCapture log;
    ASSERT_TRUE(play.Swipe('S'));
    // The move is known to close the wall in the frame of the swipe, and further moves are locked
    // from then on, although no ball is counted until the tower arrives.
    EXPECT_TRUE(play.move().closingWall);
    EXPECT_TRUE(play.move().cantMove);
    EXPECT_TRUE(play.status().winUnderway);
    EXPECT_EQ(play.status().slides, 4);

    // The wall closes once the tower has settled; then the timeline runs from there.
    ASSERT_TRUE(play.RunUntil([&] { return play.status().ballsTrapped > 0; }, 5.0));
    const double closed = play.scene.time().time;
    EXPECT_EQ(play.status().ballsTrapped, 24);
    // The outermost pieces lie in columns 1 and 5 and in rows 1 and 4, so the box measures 5 - 1 =
    // 4 by 4 - 1 = 3.
    EXPECT_FLOAT_EQ(play.spawner().xSize, 4.0f);
    EXPECT_FLOAT_EQ(play.spawner().zSize, 3.0f);

    ASSERT_TRUE(play.RunUntil([&] { return play.status().ballsSpawned > 0; }, 1.0));
    // A condition is noticed only at the end of a frame, so the measured time can be late by part
    // of one; the tolerance of one and a half frames allows for that.
    EXPECT_NEAR(play.scene.time().time - closed, 0.1, 1.5 * LevelPlay::kFrame);

    ASSERT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverWin; }, 12.0));
    // Without cloning the 24th ball comes at 5.85 s and the level is won at 7.6 s; balls that
    // clone themselves fill the area sooner, never later.
    EXPECT_LE(play.scene.time().time - closed, 7.6 + 1.5 * LevelPlay::kFrame);
    // Clones may carry the count past the capacity, so 24 is a lower bound here.
    EXPECT_GE(play.status().ballsSpawned, 24);
    EXPECT_TRUE(play.status().over());
    // The only level was won: saved as level 1, then wrapped back to the first by the win screen.
    EXPECT_TRUE(log.contains("OnGameFinished: true, 1  1"));
    EXPECT_EQ(play.manager().Progress.Level, 0);
}

TEST(Slides, WithoutCloningTheWinRunsOnItsExactTimeline) {
    LevelPlay play(kLoop);
    // Balls that touch no clone ball never clone: one every 0.25 s from 0.1 s after the close.
    game::Templates::Get(play.scene).ball->tag = "Untagged";
    play.Start();
    // The swipes follow one another without WaitSettled in between, and each must still be
    // accepted.
    for (char d : {'E', 'N', 'W', 'S'}) ASSERT_TRUE(play.Swipe(d));
    ASSERT_TRUE(play.RunUntil([&] { return play.status().ballsTrapped > 0; }, 5.0));
    const double closed = play.scene.time().time;
    // Runs on until the condition holds and gives the seconds since the wall closed. The clock
    // never goes back, so calls must be made in the order of the events. If the condition never
    // holds, the failure is recorded and the test goes on with the time reached.
    auto at = [&](const std::function<bool()>& happened) {
        EXPECT_TRUE(play.RunUntil(happened, 10.0));
        return play.scene.time().time - closed;
    };
    const double frame = 1.01 * LevelPlay::kFrame;
    // The steps add up: the first ball at 0.1 s, the 24th after 23 more intervals at 0.1 + 23 x
    // 0.25 = 5.85 s, the dance one interval later at 6.1 s, and the win 1.5 s after that at 7.6 s.
    EXPECT_NEAR(at([&] { return play.status().ballsSpawned == 1; }), 0.1, frame);
    EXPECT_NEAR(at([&] { return play.status().ballsSpawned == 24; }), 5.85, frame);
    auto* animator = play.player().GetComponent<engine::Animator>();
    EXPECT_NEAR(at([&] { return animator->currentState() == "Stickman_Victory_Dance"; }), 6.1,
                frame);
    EXPECT_NEAR(at([&] { return play.state() == GameState::GameOverWin; }), 7.6, frame);
    EXPECT_EQ(play.status().ballsSpawned, 24);
}

TEST(Slides, SwipesDoNothingAfterAClosingSlide) {
    LevelPlay play(kLoop);
    play.Start();
    for (char d : {'E', 'N', 'W', 'S'}) {
        ASSERT_TRUE(play.Swipe(d));
        ASSERT_TRUE(play.WaitSettled());
    }
    const int bricks = play.status().bricksLeft;
    const int stack = play.move().currentPreviousPositionIndex;
    // North would be the undo of the closing slide, which would raise the brick count and shorten
    // the stack; both must stay as they are. The result of the swipe is not checked, since being
    // refused is a fair outcome.
    play.Swipe('N', 1.0);
    play.Seconds(1.0);
    EXPECT_EQ(play.status().bricksLeft, bricks);
    EXPECT_EQ(play.move().currentPreviousPositionIndex, stack);
}

TEST(Slides, UndoSlidePicksTheBricksBackKeepingTheTowerAsLongAsTheCount) {
    LevelPlay play(kLoop);
    play.Start();
    ASSERT_TRUE(play.Swipe('E'));
    ASSERT_TRUE(play.WaitSettled());
    ASSERT_TRUE(play.Swipe('N'));
    ASSERT_TRUE(play.WaitSettled());
    // 20 bricks less 4 for East and 3 for North.
    EXPECT_EQ(play.status().bricksLeft, 13);
    const int wallBefore = play.wallPieces();

    // Back towards the wall just laid: the tower returns to where the last slide began.
    ASSERT_TRUE(play.Swipe('S'));
    EXPECT_TRUE(play.move().collectBricks);
    EXPECT_EQ(play.move().positionToMove, play.cell(5, 4));
    // The stack falls from 2 to 1 as soon as the undo begins, not when the tower arrives.
    EXPECT_EQ(play.move().currentPreviousPositionIndex, 1);
    bool counted = true;
    // The lengths are compared in every frame, and one mismatch keeps the flag false for good. The
    // run ends at 13 + 3 = 16 bricks; should the count miss that, it stops after 5 s and the
    // checks below report it.
    play.RunUntil(
        [&] {
            counted = counted && play.tower().size() == play.status().bricksLeft;
            return play.Settled() && play.status().bricksLeft == 16;
        },
        5.0);
    EXPECT_TRUE(counted) << "the tower is as long as the brick count throughout";
    EXPECT_EQ(play.status().bricksLeft, 16);
    EXPECT_EQ(play.wallPieces(), wallBefore - 3) << "exactly the bricks of the slide it retraces";
    // The tower now stands in column 5, right beside the first wall's last piece in column 4.
    // Another half second would show a brick being picked up late from there.
    play.Seconds(0.5);
    EXPECT_EQ(play.status().bricksLeft, 16) << "none of the wall beside its path";
}

TEST(Slides, RunningOutOfBricksLosesTheLevel) {
    LevelPlay play(
        "title short\nbricks 2\nmap\n"
        "~~~~~~~\n"
        ".S....#\n"
        "~~~~~~~\n");
    play.Start();
    // The slide needs four bricks and the tower has two, so it runs out on the way to the rock.
    ASSERT_TRUE(play.Swipe('E'));
    ASSERT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverLose; }, 2.0));
    EXPECT_EQ(play.wallPieces(), 2);
    EXPECT_EQ(play.status().bricksLeft, 0);
}

TEST(Slides, LosingSlideEndsAgainstTheBorderWhenItStaysOverTheFloor) {
    LevelPlay play(kLoop);
    play.Start();
    engine::LogCapture log;
    ASSERT_TRUE(play.Swipe('W'));  // nothing stops it: the border of the map lies ahead
    EXPECT_TRUE(play.move().cantMove);
    // With its body no longer kinematic, the character is moved by physics on a losing slide.
    EXPECT_FALSE(play.player().GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverLose; }, 5.0));
    EXPECT_TRUE(log.contains("OnGameFinished: false, 0  0"));
    // The border ends it at once, without the fall.
    EXPECT_TRUE(play.scene.Find(game::ObjectNames::CEILING));
    EXPECT_NE(play.player().GetComponent<engine::Animator>()->currentState(), "Death");
}

TEST(Slides, LosingSlideOverTheVoidDropsItsBricksIntoTheLoseVolumeAndTheTowerCollapses) {
    LevelPlay play(
        "title edge\nbricks 12\nmap\n"
        "~~~~~~\n"
        "~.S..#\n"
        "~~~~~~\n");
    play.Start();
    ASSERT_TRUE(play.Swipe('W'));  // the third brick goes down where there is no floor
    // The ceiling's removal marks the frame in which the collapse begins, and the checks and the
    // timing below start from it.
    ASSERT_TRUE(
        play.RunUntil([&] { return play.scene.Find(game::ObjectNames::CEILING) == nullptr; }, 2.0));
    EXPECT_EQ(play.player().GetComponent<engine::Animator>()->currentState(), "Death");
    EXPECT_FALSE(play.player().GetComponent<game::UpdateTopPosition>()->enabled());
    for (int i = 0; i < play.tower().size(); ++i)
        EXPECT_FALSE(play.tower().Brick(i)->GetComponent<engine::Rigidbody>()->isKinematic());
    // The level ends after 0.15 s for every brick still carried.
    const double fell = play.scene.time().time;
    // Read in the same frame as the time, since the delay depends on the bricks carried at that
    // moment: nine of them, for example, would give 9 x 0.15 = 1.35 s.
    const int carried = play.status().bricksLeft;
    ASSERT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverLose; }, 5.0));
    EXPECT_NEAR(play.scene.time().time - fell, 0.15 * carried, 2.5 * LevelPlay::kFrame);
}

TEST(Swipes, EastIsReadDuringTheWholeSlideWestOnlyNearTheTarget) {
    LevelPlay play(
        "title lane\nbricks 20\nmap\n"
        "~~~~~~~~~\n"
        "#...S...#\n"
        "~~~~~~~~~\n");
    play.Start();
    ASSERT_TRUE(play.Swipe('E'));
    // Two frames in, the slide is still under way, so the flag is seen in mid-slide and not after
    // arrival.
    play.Frames(2);
    EXPECT_TRUE(play.status().readsSwipe) << "sliding East the pointer is read at once";
    ASSERT_TRUE(play.WaitSettled());
    ASSERT_TRUE(play.Swipe('W'));  // undo, back West to the start
    play.Frames(2);
    EXPECT_FALSE(play.status().readsSwipe) << "sliding West it waits for the target";
    ASSERT_TRUE(play.RunUntil([&] { return play.status().readsSwipe; }, 3.0));
    // Going West the target has the smaller x, so the difference is the distance still ahead.
    const float left =
        play.tower().Bottom()->transform().position().x - play.move().positionToMove.x;
    EXPECT_LT(left, 0.4f);
}

TEST(Animation, DeathAndWinLockTheCharacter) {
    LevelPlay play(kLoop);
    play.Start();
    auto* anim = play.player().GetComponent<game::ChooseAnimation>();
    auto* animator = play.player().GetComponent<engine::Animator>();
    // Death holds against the ordinary animations but gives way to Win, and once Win plays, not
    // even the value 7, passed as a bare number, replaces it. The order of the calls matters, as
    // each builds on the state before it.
    anim->PlayAnimation(game::Animation::Death);
    for (auto a :
         {game::Animation::Idle, game::Animation::Skateboarding, game::Animation::Stumbling})
        anim->PlayAnimation(a);
    EXPECT_EQ(animator->currentState(), "Death");
    anim->PlayAnimation(game::Animation::Win);
    EXPECT_EQ(animator->currentState(), "Stickman_Victory_Dance");
    anim->PlayAnimation(static_cast<game::Animation>(7));
    EXPECT_EQ(animator->currentState(), "Stickman_Victory_Dance");
}

TEST(Camera, OffsetRisesFromLevel19AndOnlyTheHeightFollowsTheCharacter) {
    // Levels 18 and 19 lie on either side of the change in height. Each gets a fresh LevelPlay,
    // and the slide below is played on level 18 alone.
    for (auto [level, height] : {std::pair{18, 45.0f}, std::pair{19, 55.0f}}) {
        LevelPlay play(kLoop, level);
        play.Start();
        auto* vcam =
            play.scene.Find(game::ObjectNames::CAMERA_RIG)->GetComponent<engine::VirtualCamera>();
        EXPECT_EQ(vcam->followOffset, (Vector3{0, height, 0})) << "level " << level;
        if (level != 18) continue;
        // Where the scene's designer holds the camera.
        const auto* lock =
            play.scene.Find(game::ObjectNames::CAMERA_RIG)->GetComponent<game::LockCameraSkyrig>();
        ASSERT_TRUE(lock);
        ASSERT_TRUE(play.Swipe('E'));
        bool held = true;
        play.RunUntil(
            [&] {
                const Vector3 c = engine::Camera::main()->transform()->position();
                // The comparison is exact, so the slightest drift in a single frame fails the
                // test. The y coordinate is left out because the height is allowed to change.
                held = held && c.x == lock->m_XPosition && c.z == lock->m_ZPosition;
                return play.Settled();
            },
            5.0);
        EXPECT_TRUE(held) << "x and z stay where the lock holds them while the character slides";
    }
}
