#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// Moves `mover` to each x in turn, one physics step per position, and returns what was heard
// at each step.
std::vector<Lines> walk(Scene& scene, GameObject* mover, Lines& heard, float from, float to,
                        float by) {
    std::vector<Lines> perStep;
    for (float x = from; x <= to + 1e-6f; x += by) {
        mover->transform().SetPosition({x, 0, 0});
        heard.clear();
        Steps(scene, 1);
        perStep.push_back(heard);
    }
    return perStep;
}

}  // namespace

// A box moved through a trigger box a quarter cell per step: the trigger begins when the volumes
// overlap, not when their faces touch, stays every step while they do, and ends once they only
// touch again.
TEST(Trigger, EnterStayExitWhenAMovedBoxPassesThrough) {
    struct Case {
        const char* what;
        bool gateTrigger, gateBody, gateKinematic;
        bool moverTrigger, moverBody, moverKinematic;
        bool heard;
    };
    // what, gate: trigger, body, kinematic; mover: trigger, body, kinematic; contacts expected
    const Case cases[] = {
        {"kinematic box through a static trigger", true, false, false, false, true, true, true},
        {"kinematic trigger through a static trigger", true, false, false, true, true, true, true},
        {"kinematic box through a kinematic trigger", true, true, true, false, true, true, true},
        {"kinematic trigger through kinematic trigger", true, true, true, true, true, true, true},
        {"kinematic trigger through a static box", false, false, false, true, true, true, true},
        {"moved body through a static trigger", true, false, false, false, true, false, true},
        {"static trigger through a static trigger", true, false, false, true, false, false, false},
        {"static trigger through a static box", false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Lines heard;
        GameObject* gate = MakeBox(scene, "gate", {0, 0, 0}, Vector3::one(), c.gateTrigger);
        if (c.gateBody) AddBody(gate, c.gateKinematic);
        Listen(gate, heard);
        GameObject* mover = MakeBox(scene, "mover", {-2, 0, 0}, Vector3::one(), c.moverTrigger);
        if (c.moverBody) AddBody(mover, c.moverKinematic, false);
        Listen(mover, heard);

        const std::vector<Lines> steps = walk(scene, mover, heard, -1.75f, 1.5f, 0.25f);
        // x = -1.75 ... 1.5: faces touch at -1 and at 1.
        const Lines none, enter{"gate TriggerEnter mover", "mover TriggerEnter gate"},
            stay{"gate TriggerStay mover", "mover TriggerStay gate"},
            exit{"gate TriggerExit mover", "mover TriggerExit gate"};
        std::vector<Lines> expected;
        for (float x = -1.75f; x <= 1.5f + 1e-6f; x += 0.25f) {
            if (!c.heard || x <= -1.0f || x > 1.0f)
                expected.push_back(none);
            else if (x == -0.75f)
                expected.push_back(enter);
            else if (x == 1.0f)
                expected.push_back(exit);
            else
                expected.push_back(stay);
        }
        EXPECT_EQ(steps, expected);
    }
}

// Bricks on neighbouring cells share a face; that is no contact, in any direction and far from
// the origin too. A sliver of real overlap is.
TEST(Trigger, TouchingNeighboursAreNoContact) {
    struct Case {
        Vector3 a, b;
        bool contact;
    };
    // centre of the trigger brick, centre of the kinematic brick, contact expected
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, false},
        {{0, 0, 0}, {0, 0, 1}, false},
        {{0, 0, 0}, {0, 1, 0}, false},
        {{0, 0, 0}, {-1, 0, 0}, false},
        {{0, 0, 0}, {1, 0, 1}, false},
        {{100, 0, 7}, {101, 0, 7}, false},
        {{-37, 0.5f, 12}, {-37, 0.5f, 13}, false},
        {{0, 0, 0}, {0.99f, 0, 0}, true},
        {{100, 0, 7}, {100.99f, 0, 7}, true},
        {{0, 0, 0}, {0, 0, 0}, true},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        for (bool bothKinematic : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.a.x << "," << c.a.y << "," << c.a.z << " / " << c.b.x << "," << c.b.y
                         << "," << c.b.z << (bothKinematic ? " both kinematic" : ""));
            Scene scene;
            Lines heard;
            GameObject* wall = MakeBox(scene, "wall", c.a, Vector3::one(), true);
            if (bothKinematic) AddBody(wall, true);
            GameObject* brick = MakeBox(scene, "brick", c.b, Vector3::one(), !bothKinematic);
            AddBody(brick, true);
            Listen(wall, heard);
            Steps(scene, 3);
            EXPECT_EQ(!heard.empty(), c.contact);
        }
    }
}

TEST(Trigger, AChangedColliderTakesEffectAtTheNextStep) {
    Scene scene;
    Lines heard;
    GameObject* wall = MakeBox(scene, "wall", {0, 0, 0}, Vector3::one(), true);
    Listen(wall, heard);
    GameObject* brick = MakeBox(scene, "brick", {1, 0, 0}, Vector3::one(), true);
    AddBody(brick, true);
    Steps(scene, 2);
    EXPECT_TRUE(heard.empty()) << "neighbours";

    // Grown a little, the wall reaches into the next cell.
    wall->GetComponent<BoxCollider>()->SetSize({1.1f, 1.1f, 1.1f});
    EXPECT_TRUE(heard.empty());
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"wall TriggerEnter brick"}));
    heard.clear();
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"wall TriggerStay brick"}));

    // The switch-over: both solid, centred half a unit up. Solid static against solid kinematic
    // is no pair at all, and a pair that stopped being a trigger pair sends no exit.
    for (GameObject* go : {wall, brick}) {
        auto* box = go->GetComponent<BoxCollider>();
        box->SetCenter({0, 0.5f, 0});
        box->SetSize({1.1f, 1.1f, 1.1f});
        box->SetIsTrigger(false);
    }
    heard.clear();
    Steps(scene, 3);
    EXPECT_TRUE(heard.empty());

    // Solid now: a ball dropped on the wall rests on its top at 1.05 instead of falling through.
    GameObject* ball = MakeBall(scene, "ball", {0, 3, 0}, 0.25f);
    AddBody(ball);
    MakeGround(scene);
    Steps(scene, 150);
    EXPECT_NEAR(ball->transform().position().y, 1.3f, 0.02f);
}

// Handlers that switch colliders over or destroy objects: the rest of the step skips what they
// invalidated, and nothing breaks.
class SwitchOver final : public Behaviour<SwitchOver> {
public:
    void OnTriggerEnter(Collider& other) override {
        GetComponent<BoxCollider>()->SetIsTrigger(false);
        other.SetIsTrigger(false);
    }
};

class DestroyOther final : public Behaviour<DestroyOther> {
public:
    bool self = false;
    void OnTriggerEnter(Collider& other) override {
        scene()->DestroyImmediate(self ? gameObject() : other.gameObject());
    }
};

TEST(Trigger, HandlersMaySwitchOverOrDestroyWhatTheyTouch) {
    {
        Scene scene;
        Lines heard;
        GameObject* gate = MakeBox(scene, "gate", {0, 0, 0}, Vector3::one(), true);
        Listen(gate, heard);
        gate->AddComponent<SwitchOver>();
        GameObject* mover = MakeBox(scene, "mover", {0.5f, 0, 0}, Vector3::one(), true);
        AddBody(mover, true);
        Listen(mover, heard);
        Steps(scene, 3);
        EXPECT_EQ(heard, (Lines{"gate TriggerEnter mover"}))
            << "the switch-over in the gate's handler ends the pair before the mover hears of it";
    }
    for (bool self : {false, true}) {
        Scene scene;
        Lines heard;
        GameObject* gate = MakeBox(scene, "gate", {0, 0, 0}, Vector3::one(), true);
        gate->AddComponent<DestroyOther>()->self = self;
        Listen(gate, heard, "gate-log");
        std::vector<Ref<GameObject>> movers;
        for (const char* name : {"a", "b", "c"}) {
            GameObject* m = MakeBox(scene, name, {0.2f, 0, 0}, Vector3::one(), false);
            AddBody(m, true);
            Listen(m, heard);
            movers.emplace_back(m);
        }
        Ref<GameObject> gateRef(gate);
        Steps(scene, 2);
        // Whoever is destroyed first takes its pair's remaining calls with it: the gate's log
        // (after the destroyer) and the movers hear nothing.
        EXPECT_EQ(heard, Lines{});
        if (self) {
            EXPECT_FALSE(gateRef);
            for (auto& m : movers) EXPECT_TRUE(m);
        } else {
            EXPECT_TRUE(gateRef);
            for (auto& m : movers) EXPECT_FALSE(m) << "every mover met the gate in the same step";
        }
        Steps(scene, 2);
        EXPECT_EQ(heard, Lines{});
    }
}

TEST(Trigger, ReachesTheBodyOwnerOfAChildColliderAndFollowsTheBody) {
    Scene scene;
    Lines heard;
    GameObject* gate = MakeBox(scene, "gate", {5, 0, 0}, Vector3::one(), true);
    Listen(gate, heard);
    GameObject* cart = scene.CreateGameObject("cart");
    AddBody(cart, true);
    Listen(cart, heard);
    GameObject* sensor =
        MakeBox(scene, "sensor", {0, 0, 0}, Vector3::one(), true, 0, &cart->transform());
    Listen(sensor, heard);
    Steps(scene, 1);
    EXPECT_TRUE(heard.empty());
    cart->transform().SetPosition({4.5f, 0, 0});
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"gate TriggerEnter sensor", "sensor TriggerEnter gate",
                            "cart TriggerEnter gate"}));
}

TEST(Trigger, ACollidersThatLeavesTheWorldHearsNoExitAndEntersAgainOnReturn) {
    Scene scene;
    Lines heard;
    GameObject* gate = MakeBox(scene, "gate", {0, 0, 0}, Vector3::one(), true);
    Listen(gate, heard);
    GameObject* mover = MakeBox(scene, "mover", {0, 0, 0});
    AddBody(mover, true);
    Steps(scene, 2);
    EXPECT_EQ(heard, (Lines{"gate TriggerEnter mover", "gate TriggerStay mover"}));
    heard.clear();
    mover->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(scene, 2);
    EXPECT_TRUE(heard.empty());
    mover->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"gate TriggerEnter mover"}));
    heard.clear();
    mover->SetActive(false);
    Steps(scene, 1);
    mover->SetActive(true);
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"gate TriggerEnter mover"}));
}

TEST(Trigger, CallbacksComeInTheOrderTheCollidersWereMade) {
    Scene scene;
    Lines heard;
    // Made in this order, placed so that Bullet meets them in another.
    std::vector<GameObject*> movers;
    for (const char* name : {"m1", "m2", "m3"}) movers.push_back(scene.CreateGameObject(name));
    const float xs[] = {0.3f, -0.3f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        movers[size_t(i)]->transform().SetPosition({xs[i] + 10, 0, 0});
        movers[size_t(i)]->AddComponent<BoxCollider>();
        AddBody(movers[size_t(i)], true);
    }
    GameObject* gate = MakeBox(scene, "gate", {0, 0, 0}, Vector3::one(), true);
    Listen(gate, heard);
    Steps(scene, 1);
    for (int i = 2; i >= 0; --i) movers[size_t(i)]->transform().SetPosition({xs[i], 0, 0});
    Steps(scene, 1);
    EXPECT_EQ(heard,
              (Lines{"gate TriggerEnter m1", "gate TriggerEnter m2", "gate TriggerEnter m3"}));
}

TEST(Trigger, FallingAndSleepingBodiesAreSeenByTriggers) {
    Scene scene;
    Lines heard;
    MakeGround(scene);
    GameObject* zone = MakeBox(scene, "zone", {0, 0.5f, 0}, {2, 1, 2}, true);
    Listen(zone, heard);
    // A falling ball carries a sensor on a child, a little below it.
    GameObject* ball = MakeBall(scene, "ball", {0, 4, 0}, 0.25f);
    Rigidbody* rb = AddBody(ball);
    MakeBox(scene, "sensor", {0, 3.8f, 0}, {0.2f, 0.2f, 0.2f}, true, 0, &ball->transform());
    int step = 0, sensorIn = -1, ballIn = -1;
    for (; step < 60; ++step) {
        heard.clear();
        Steps(scene, 1);
        for (const std::string& l : heard) {
            if (l == "zone TriggerEnter sensor") sensorIn = step;
            if (l == "zone TriggerEnter ball") ballIn = step;
        }
    }
    ASSERT_GE(sensorIn, 0);
    ASSERT_GE(ballIn, 0);
    EXPECT_LE(sensorIn, ballIn) << "the sensor hangs below the ball";
    Steps(scene, 150);
    EXPECT_TRUE(rb->IsSleeping());
    heard.clear();
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"zone TriggerStay ball", "zone TriggerStay sensor"}))
        << "a body asleep in a trigger is still in it";
}
