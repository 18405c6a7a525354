#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "support/Frames.h"

// Many routines and delayed calls due in the same frame, some starting or destroying others while
// the pass runs.
using namespace engine;
using testing_support::StepFrames;

namespace {

using Log = std::vector<std::string>;

class Waiter final : public Behaviour<Waiter> {
public:
    Log* log = nullptr;
    Routine Wait(std::string name, float seconds) {
        co_await WaitForSeconds{seconds};
        log->push_back(name);
    }
    // Resumed in a pass, starts another that waits no time at all: that one waits for the next.
    Routine Spawning(std::string name) {
        co_await WaitForSeconds{0.1f};
        log->push_back(name);
        StartCoroutine(Wait(name + " child", 0.0f));
        co_await NextFrame{};
        log->push_back(name + " again");
    }
};

}  // namespace

TEST(Scheduler, DueRoutinesResumeInTheOrderTheyStartedAndNewOnesWaitForTheNextPass) {
    Scene scene;
    Log log;
    auto* a = scene.CreateGameObject("a")->AddComponent<Waiter>();
    auto* b = scene.CreateGameObject("b")->AddComponent<Waiter>();
    a->log = b->log = &log;
    for (int i = 0; i < 12; ++i) {
        Waiter* w = i % 2 ? b : a;
        w->StartCoroutine(i == 5 ? w->Spawning("s5") : w->Wait("r" + std::to_string(i), 0.1f));
    }
    // Delayed calls for the same moment as the routines: after them, in the order they were made,
    // the earlier time first; one made during the pass for "now" waits for the next pass.
    a->Invoke([&] { log.push_back("call late"); }, 0.1f);
    b->Invoke(
        [&] {
            log.push_back("call early");
            a->Invoke([&] { log.push_back("call made in the pass"); }, 0.0f);
        },
        0.05f);
    a->Invoke([&] { log.push_back("call late, made later"); }, 0.1f);
    Waiter* gone = scene.CreateGameObject("gone")->AddComponent<Waiter>();
    gone->log = &log;
    gone->StartCoroutine(gone->Wait("routine of a gone object", 0.1f));
    gone->Invoke([&] { log.push_back("never"); }, 0.1f);

    StepFrames(scene, 5);  // 0.083 s: the early call, and the one it made for "now"
    EXPECT_EQ(log, (Log{"call early", "call made in the pass"}));
    log.clear();
    scene.DestroyImmediate(gone->gameObject());
    StepFrames(scene, 2);  // past 0.1 s
    EXPECT_EQ(log, (Log{"r0", "r1", "r2", "r3", "r4", "s5", "r6", "r7", "r8", "r9", "r10", "r11",
                        "call late", "call late, made later"}));
    log.clear();
    StepFrames(scene, 1);
    EXPECT_EQ(log, (Log{"s5 again", "s5 child"})) << "the older routine first";
}
