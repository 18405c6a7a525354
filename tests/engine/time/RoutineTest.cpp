/*
 * Pins down when coroutines owned by a component start, resume and end. The Host component offers
 * small routines that record their progress in a log or a tick counter, and the tests start them,
 * advance the scene with StepFrames and compare what was recorded. Starting runs a routine up to
 * its first wait inside the StartCoroutine call, so part of the log exists before a frame is
 * stepped. The scheduler's routineCount shows which routines are still waiting after a stop, a
 * destroy or a deactivation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "support/Frames.h"

using namespace engine;
using testing_support::StepFrames;

namespace {

// These routines are member coroutines, so their frames refer to the host without owning it.
// Resuming one after its host is gone would reach into a dead object, which is why a routine has
// to end with its component.
class Host final : public Behaviour<Host> {
public:
    std::vector<std::string> log;

    Routine Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("next frame " + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    Routine GameWait(float s) {
        co_await WaitForSeconds{s};
        log.push_back("game");
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine StopsItself() {
        log.push_back("before stop");
        // The stop arrives while this routine is itself running. It carries on to the next
        // co_await, suspends there and must not be resumed.
        StopAllCoroutines();
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine AtOnce() {
        log.push_back("at once");
        co_return;
    }
    // Starts routines that end in their first step, and one that waits, before it waits itself.
    Routine Starter() {
        // A braced list is evaluated left to right, so the ids land in the order 0, non-zero, 0.
        // The last nested start yields 0, yet the outer StartCoroutine must still return a
        // non-zero id for this routine, because it goes on to wait.
        inner = {StartCoroutine(AtOnce()).value, StartCoroutine(Forever()).value,
                 StartCoroutine(AtOnce()).value};
        co_await NextFrame{};
        log.push_back("starter resumed");
    }
    int ticks = 0;
    std::vector<unsigned long long> inner;
};

// Marks when the frame's drawing would have happened, to place end-of-frame resumes.
class DrawMarker final : public Behaviour<DrawMarker> {
public:
    // Must be set before the first frame is stepped, as LateUpdate uses it without a null check.
    Host* host = nullptr;
    void LateUpdate() override {
        host->log.push_back("late " + std::to_string(Time::frameCount()));
    }
};

}  // namespace

TEST(Routine, FirstStepRunsAtOnceThenNextFrameThenAfterTheFrame) {
    Scene scene;
    auto* host = scene.CreateGameObject("h")->AddComponent<Host>();
    scene.CreateGameObject("m")->AddComponent<DrawMarker>()->host = host;
    // This uses up frame 1, and clearing the log drops its "late 1" line. The routine therefore
    // starts between frames and its next-frame resume falls in frame 2, ahead of that frame's
    // LateUpdate.
    StepFrames(scene, 1);
    host->log.clear();

    host->StartCoroutine(host->Steps());
    EXPECT_EQ(host->log, std::vector<std::string>{"first"});
    StepFrames(scene, 1);
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"first", "next frame 2", "late 2", "end of frame 2"}));
}

TEST(Routine, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    Scene scene;
    auto* host = scene.CreateGameObject("h")->AddComponent<Host>();
    StepFrames(scene, 1);
    scene.time().timeScale = 0.0f;
    host->StartCoroutine(host->GameWait(0.5f));
    host->StartCoroutine(host->RealWait(0.5f));
    // Sixty frames make a full second of real time, enough for the half-second real wait, while
    // game time stands still.
    StepFrames(scene, 60);
    EXPECT_EQ(host->log, std::vector<std::string>{"real"});
    scene.time().timeScale = 1.0f;
    // At 1/60 s a frame, 29 frames give 0.483 s of game time, just short of 0.5. Two more give
    // 0.517 s, so the check does not hang on how exactly thirty frames add up.
    StepFrames(scene, 29);
    EXPECT_EQ(host->log, std::vector<std::string>{"real"});
    StepFrames(scene, 2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routine, EndsWithItsDestroyedObjectAndWithStopAll) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("h");
    auto* host = go->AddComponent<Host>();
    StepFrames(scene, 1);
    host->StartCoroutine(host->Forever());
    StepFrames(scene, 3);
    // One tick from the start call itself plus one for each of the three frames.
    EXPECT_EQ(host->ticks, 4);
    EXPECT_EQ(scene.scheduler().routineCount(), 1u);
    scene.Destroy(go);
    StepFrames(scene, 3);
    EXPECT_EQ(scene.scheduler().routineCount(), 0u);

    auto* other = scene.CreateGameObject("o")->AddComponent<Host>();
    other->StartCoroutine(other->StopsItself());
    StepFrames(scene, 2);
    EXPECT_EQ(other->log, std::vector<std::string>{"before stop"});
    EXPECT_EQ(scene.scheduler().routineCount(), 0u);
}

// Starting tells a routine that ended in its first step (id 0) from one that waits, nested
// starts included, and stopping one by its id leaves the others running.
TEST(Routine, StartTellsWhetherTheRoutineWaitsAndStopEndsOnlyTheOneNamed) {
    Scene scene;
    auto* host = scene.CreateGameObject("h")->AddComponent<Host>();
    StepFrames(scene, 1);
    EXPECT_EQ(host->StartCoroutine(host->AtOnce()).value, 0u);
    const RoutineId starter = host->StartCoroutine(host->Starter());
    EXPECT_NE(starter.value, 0u);
    ASSERT_EQ(host->inner.size(), 3u);
    EXPECT_EQ(host->inner[0], 0u);
    EXPECT_NE(host->inner[1], 0u);
    EXPECT_EQ(host->inner[2], 0u);
    // The starter and the nested Forever are waiting; the two AtOnce routines have already ended
    // and are not counted.
    EXPECT_EQ(scene.scheduler().routineCount(), 2u);
    const RoutineId forever{host->inner[1]};
    host->StopCoroutine(starter);
    StepFrames(scene, 2);
    EXPECT_EQ(scene.scheduler().routineCount(), 1u);
    // One tick came from the nested start and two from the frames stepped since the starter was
    // stopped, so ending the outer routine does not end the one it started.
    EXPECT_EQ(host->ticks, 3) << "the other one goes on";
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "starter resumed"), 0);
    host->StopCoroutine(forever);
    StepFrames(scene, 1);
    EXPECT_EQ(scene.scheduler().routineCount(), 0u);
    EXPECT_EQ(host->ticks, 3);
}

TEST(Routine, DeactivatingTheObjectEndsItsRoutinesAndDelayedCallsWaitGameTime) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("h");
    auto* host = go->AddComponent<Host>();
    host->StartCoroutine(host->Forever());
    int called = 0;
    host->Invoke([&] { ++called; }, 0.1f);
    go->SetActive(false);
    // Checked before any frame is stepped: deactivation ends the routines within the SetActive
    // call.
    EXPECT_EQ(scene.scheduler().routineCount(), 0u);
    // Five frames are 0.083 s, before the 0.1 s call is due; seven are 0.117 s, past it. The call
    // arrives even though the object is still inactive.
    StepFrames(scene, 5);
    EXPECT_EQ(called, 0);
    StepFrames(scene, 2);
    EXPECT_EQ(called, 1) << "delayed calls are the component's, not its routines";
}
