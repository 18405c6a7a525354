/*
 * Exercises a tool that copies physics components from one hierarchy to another by matching object
 * names. Each test builds a source tree and a target tree, sets the flags for the kinds to copy,
 * runs the copy once and inspects the targets and the log. Hinges are the delicate part: the
 * connected body is looked up again by name among the targets, so the result depends on hierarchy
 * order and on bodies being present before the lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/CopyComponentsByGOName.h"
#include "support/Frames.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::GameObject;
using engine::HingeJoint;
using engine::LogCapture;
using engine::LogLevel;
using engine::Rigidbody;
using engine::Scene;
using engine::Vector3;
using game::CopyComponentsByGOName;

namespace {

// Two separate roots and a tool on a third object, so the tool is not part of either tree. `scene`
// is declared first because the initializers of `from` and `to` already use it. The copy flags
// stay at their defaults until a test sets them.
struct Fixture {
    Scene scene;
    GameObject* from = scene.CreateGameObject("from");
    GameObject* to = scene.CreateGameObject("to");
    CopyComponentsByGOName* tool;
    Fixture() {
        tool = scene.CreateGameObject("tool")->AddComponent<CopyComponentsByGOName>();
        tool->fromGO = from;
        tool->toGO = to;
    }
    // Without a parent the object goes directly under the source root; `Target` does the same
    // under the target root. Creation order is sibling order, which the hinge tests rely on.
    GameObject* Source(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(name, &(parent ? parent : from)->transform());
    }
    GameObject* Target(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(name, &(parent ? parent : to)->transform());
    }
};

}  // namespace

TEST(CopyComponentsByGOName, CopiesTheValuesOfEachFlaggedKindToEveryNameMatch) {
    Fixture f;
    auto* box = f.Source("Arm")->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0, 1, 0});
    auto* capsule = f.Source("Leg")->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetCenter({0, 0.5f, 0});
    capsule->SetHeight(1.5f);
    capsule->SetDirection(2);
    f.Source("Body")->AddComponent<Rigidbody>()->SetIsKinematic(true);

    GameObject* arm1 = f.Target("Arm");
    GameObject* nested = f.Target("Nested");
    GameObject* arm2 = f.Target("Arm", nested);  // deeper down: matched as well
    GameObject* lower = f.Target("arm");         // names match exactly, case included
    GameObject* hidden = f.Target("Arm");
    hidden->SetActive(false);  // inactive objects are skipped
    GameObject* leg = f.Target("Leg");
    GameObject* body = f.Target("Body");
    body->AddComponent<Rigidbody>();  // a second one is added all the same

    f.tool->copyBoxColl = f.tool->copyCapsuleColl = f.tool->copyRigidbody = true;
    LogCapture log;
    f.tool->CopyComponents();

    // Exactly one collider each: two targets share the name, and neither may receive the copy
    // twice.
    for (GameObject* arm : {arm1, arm2}) {
        ASSERT_EQ(arm->GetComponents<BoxCollider>().size(), 1u) << arm->name;
        EXPECT_EQ(arm->GetComponent<BoxCollider>()->size(), (Vector3{1, 2, 3}));
        EXPECT_EQ(arm->GetComponent<BoxCollider>()->center(), (Vector3{0, 1, 0}));
    }
    EXPECT_EQ(lower->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(hidden->GetComponents<BoxCollider>().empty());
    // The parent of a match gets nothing, since only its own name counts.
    EXPECT_EQ(nested->GetComponent<BoxCollider>(), nullptr);

    auto* c = leg->GetComponent<CapsuleCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->radius(), 0.3f);
    EXPECT_EQ(c->center(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(c->height(), 1.5f);
    EXPECT_EQ(c->direction(), 2);

    const auto bodies = body->GetComponents<Rigidbody>();
    // The existing body keeps its place and its non-kinematic state, and the copy is appended
    // after it, so index 1 carries the source's value.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_FALSE(bodies[0]->isKinematic());
    EXPECT_TRUE(bodies[1]->isKinematic());

    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().text, "Copy done!");
    // One closing line for the whole run, not one per copied component.
    EXPECT_EQ(log.count("Copy done!"), 1);
}

TEST(CopyComponentsByGOName, OnlyFlaggedKindsAreCopied) {
    Fixture f;
    GameObject* src = f.Source("Part");
    src->AddComponent<BoxCollider>();
    src->AddComponent<CapsuleCollider>();
    src->AddComponent<Rigidbody>();
    src->AddComponent<HingeJoint>();
    GameObject* dst = f.Target("Part");
    // The three flags left alone must be off by default, or the other kinds would show up on the
    // target.
    f.tool->copyCapsuleColl = true;
    f.tool->CopyComponents();
    EXPECT_EQ(dst->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(dst->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(dst->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(dst->GetComponent<HingeJoint>(), nullptr);
}

TEST(CopyComponentsByGOName, HingeConnectsToTheFirstBodyOfThatNameInHierarchyOrder) {
    Fixture f;
    auto* anchor = f.Source("Anchor")->AddComponent<Rigidbody>();
    GameObject* door = f.Source("Door");
    door->AddComponent<Rigidbody>();
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->connectedBody = anchor;
    // Deliberately different from what the copy is expected to hold below: this setting is not
    // carried over.
    hinge->autoConfigureConnectedAnchor = false;
    hinge->axis = {0, 0, 1};
    hinge->useLimits = true;
    hinge->limits = {-30.0f, 45.0f, 0.2f};

    // The group comes before the other root children, so a depth-first walk meets its nested
    // anchor first, while a level-by-level walk would pick the second anchor.
    GameObject* group = f.Target("Group");
    GameObject* firstAnchor =
        f.Target("Anchor", group);  // depth first: before the later root child
    GameObject* dstDoor = f.Target("Door");
    GameObject* secondAnchor = f.Target("Anchor");
    firstAnchor->transform().SetPosition({3, 0, 0});
    secondAnchor->transform().SetPosition({5, 0, 0});
    auto* firstBody = firstAnchor->AddComponent<Rigidbody>();
    secondAnchor->AddComponent<Rigidbody>();
    dstDoor->AddComponent<Rigidbody>();
    // Kinematic bodies are not moved by gravity, so the positions stay exact through the frames
    // stepped at the end.
    for (GameObject* go : {firstAnchor, secondAnchor, dstDoor})
        go->GetComponent<Rigidbody>()->SetIsKinematic(true);

    // Bodies are not copied in this run; the targets were given their own beforehand, so the
    // lookup has something to find.
    f.tool->copyHingeJoint = true;
    LogCapture log;
    f.tool->CopyComponents();

    auto* j = dstDoor->GetComponent<HingeJoint>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->connectedBody.get(), firstBody);
    EXPECT_TRUE(j->autoConfigureConnectedAnchor);
    EXPECT_EQ(j->axis, (Vector3{0, 0, 1}));
    EXPECT_TRUE(j->useLimits);
    EXPECT_EQ(j->limits.min, -30.0f);
    EXPECT_EQ(j->limits.max, 45.0f);
    EXPECT_EQ(j->limits.bounciness, 0.2f);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    // The physics world makes the joint at the next step, with the copied connection: the
    // automatic connected anchor is the door's origin seen from the first anchor.
    testing_support::StepFrames(f.scene, 3);
    // The door is at the origin and the first anchor at x = 3, giving 0 - 3 = -3. A joint to the
    // second anchor, at x = 5, would give -5.
    EXPECT_EQ(j->connectedAnchor, (Vector3{-3, 0, 0}));
}

// The door precedes the anchor in both trees, so copying object by object would look for the
// anchor's body before it exists. Bodies for the whole tree have to be in place before hinges are
// connected.
TEST(CopyComponentsByGOName, HingeCanConnectToABodyTheSameRunAddsLater) {
    Fixture f;
    GameObject* door = f.Source("Door");
    door->AddComponent<Rigidbody>();
    auto* anchor = f.Source("Anchor")->AddComponent<Rigidbody>();
    door->AddComponent<HingeJoint>()->connectedBody = anchor;
    GameObject* dstDoor = f.Target("Door");
    GameObject* dstAnchor = f.Target("Anchor");

    f.tool->copyRigidbody = f.tool->copyHingeJoint = true;
    f.tool->CopyComponents();
    auto* j = dstDoor->GetComponent<HingeJoint>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->connectedBody.get(), dstAnchor->GetComponent<Rigidbody>());
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(j->connectedBody.get(), nullptr);
}

TEST(CopyComponentsByGOName, MissingConnectedBodyNameIsLoggedAndLeftUnconnected) {
    Fixture f;
    auto* anchor = f.Source("Anchor")->AddComponent<Rigidbody>();
    GameObject* door = f.Source("Door");
    door->AddComponent<HingeJoint>()->connectedBody = anchor;
    GameObject* free = f.Source("Free");
    free->AddComponent<HingeJoint>();  // held by the world: nothing to look up
    GameObject* dstDoor = f.Target("Door");
    GameObject* dstFree = f.Target("Free");
    // A longer name that begins with the wanted one, so a prefix match would wrongly connect the
    // door.
    GameObject* bare = f.Target("Anchor2");
    (void)bare;

    f.tool->copyHingeJoint = true;
    LogCapture log;
    f.tool->CopyComponents();

    ASSERT_NE(dstDoor->GetComponent<HingeJoint>(), nullptr);
    EXPECT_FALSE(dstDoor->GetComponent<HingeJoint>()->connectedBody);
    ASSERT_NE(dstFree->GetComponent<HingeJoint>(), nullptr);
    EXPECT_FALSE(dstFree->GetComponent<HingeJoint>()->connectedBody);
    EXPECT_TRUE(log.contains(LogLevel::Error, "FindByName: Rigidbody Anchor not found"));
    // Only the door's hinge reports an error. The free hinge has no connected body, so no name is
    // searched, and the run still reaches its closing line.
    EXPECT_EQ(log.count("FindByName: Rigidbody Anchor not found"), 1);
    EXPECT_EQ(log.lines().back().text, "Copy done!");
}

TEST(CopyComponentsByGOName, NameFoundWithoutABodyConnectsToNothingQuietly) {
    Fixture f;
    auto* anchor = f.Source("Anchor")->AddComponent<Rigidbody>();
    GameObject* door = f.Source("Door");
    door->AddComponent<HingeJoint>()->connectedBody = anchor;
    GameObject* dstDoor = f.Target("Door");
    // The error is about a missing name, not a missing body: here the name is found, so the hinge
    // is left unconnected and nothing is logged about it.
    f.Target("Anchor");  // no rigid body, and none copied

    f.tool->copyHingeJoint = true;
    LogCapture log;
    f.tool->CopyComponents();
    ASSERT_NE(dstDoor->GetComponent<HingeJoint>(), nullptr);
    EXPECT_FALSE(dstDoor->GetComponent<HingeJoint>()->connectedBody);
    EXPECT_FALSE(log.contains(LogLevel::Error, "FindByName: Rigidbody Anchor not found"));
}

TEST(CopyComponentsByGOName, UnsetRootsAreReportedNotCopied) {
    Fixture f;
    // The source root stays set, so one missing root is enough to end the run with an error and
    // without the closing line.
    f.tool->toGO.reset();
    LogCapture log;
    f.tool->CopyComponents();
    EXPECT_FALSE(log.contains("Copy done!"));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}
