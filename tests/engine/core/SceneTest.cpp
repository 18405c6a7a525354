/*
 * Drives small scenes through their public calls and checks the order of lifecycle calls,
 * look-ups, parenting, destruction and the choice of the active scene. Recorder components write
 * to one Journal that the test owns, and the test clears it between steps so that each comparison
 * covers a single action. StepFrames moves the scene on, which is when Start, Update and pending
 * destruction take place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "support/Frames.h"

using namespace engine;
using testing_support::StepFrames;

namespace {

// Records its lifecycle calls in a shared journal, and what it saw of its siblings when created.
struct Journal {
    std::vector<std::string> lines;
};

// Instantiating copies the journal pointer and the label, so copies report to the same journal
// under their template's labels.
class Recorder final : public Behaviour<Recorder> {
public:
    Journal* journal = nullptr;
    std::string label;
    // Stays -1 if Awake never ran, which no real count can be.
    int seenAtAwake = -1;  // how many Recorders existed in the whole copy at Awake

    void Awake() override {
        journal->lines.push_back("Awake " + label);
        // The search starts from "root" and not from this object, so even the first Awake counts
        // the whole tree. Find skips templates, so the root it gets is the copy's.
        seenAtAwake = static_cast<int>(
            gameObject()->scene()->Find("root")->GetComponentsInChildren<Recorder>(true).size());
    }
    void OnEnable() override { journal->lines.push_back("OnEnable " + label); }
    void Start() override { journal->lines.push_back("Start " + label); }
    void Update() override {
        // Only the first Update is noted, so the journal does not depend on how many frames a test
        // steps.
        if (!updated_) journal->lines.push_back("Update " + label);
        updated_ = true;
    }
    void OnDisable() override { journal->lines.push_back("OnDisable " + label); }
    void OnDestroy() override { journal->lines.push_back("OnDestroy " + label); }

private:
    bool updated_ = false;
};

// Builds the chain root > a > b, one Recorder on each, labelled root0, a1 and b2. They are
// templates, which run nothing, so the journal pointer is set before any lifecycle call could use
// it.
GameObject* makeRecorderTree(Scene& scene, Journal& j) {
    GameObject* root = scene.CreateTemplate("root");
    GameObject* a = scene.CreateTemplate("a", &root->transform());
    GameObject* b = scene.CreateTemplate("b", &a->transform());
    int n = 0;
    for (GameObject* go : {root, a, b}) {
        auto* r = go->AddComponent<Recorder>();
        r->journal = &j;
        r->label = go->name + std::to_string(n++);
    }
    return root;
}

}  // namespace

TEST(Scene, InstantiateBuildsWholeCopyBeforeAnyAwakeThenEnablesThenStartsBeforeFirstUpdate) {
    Journal j;  // outlives the scene, whose teardown still reports to it
    Scene scene;
    GameObject* tmpl = makeRecorderTree(scene, j);
    EXPECT_TRUE(j.lines.empty()) << "a template never runs";

    GameObject* copy = scene.Instantiate(*tmpl, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Awake root0", "Awake a1", "Awake b2",
                                                 "OnEnable root0", "OnEnable a1", "OnEnable b2"}));
    // Root's Awake runs first and still saw 3, so its descendants and their components were
    // already there.
    for (Recorder* r : copy->GetComponentsInChildren<Recorder>()) EXPECT_EQ(r->seenAtAwake, 3);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));

    j.lines.clear();
    StepFrames(scene, 1);
    // Every Start comes before the first Update, not object by object.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Start root0", "Start a1", "Start b2",
                                                 "Update root0", "Update a1", "Update b2"}));
}

TEST(Scene, LookupsFindFirstActiveObjectInHierarchyOrderAndNeverTemplates) {
    Scene scene;
    GameObject* t = scene.CreateTemplate("Player");
    t->tag = "Player";
    GameObject* first = scene.CreateGameObject("level");
    GameObject* hidden = scene.CreateGameObject("Player", &first->transform());
    hidden->tag = "Player";
    // It has the right name and tag and comes before deep in the hierarchy, so only being inactive
    // keeps it from being found.
    hidden->SetActive(false);
    GameObject* deep = scene.CreateGameObject(
        "Player", &scene.CreateGameObject("x", &first->transform())->transform());
    deep->tag = "Player";
    GameObject* later = scene.CreateGameObject("Player");
    later->tag = "Player";

    EXPECT_EQ(scene.Find("Player"), deep);
    EXPECT_EQ(scene.FindWithTag("Player"), deep);
    deep->SetActive(false);
    // With both Players under level inactive, the search goes on to the next root object.
    EXPECT_EQ(scene.FindWithTag("Player"), later);
    EXPECT_EQ(scene.Find("nothing"), nullptr);
}

TEST(Scene, ReparentingKeepsWorldPlacement) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform().SetPosition({10, 0, -4});
    // The parent is moved, turned and scaled, so the child keeps its world position only if its
    // local one is worked out anew; that arithmetic is why the checks allow 1e-5.
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = scene.CreateGameObject("child");
    child->transform().SetPosition({3, 1.5f, 7});

    child->transform().SetParent(&parent->transform());
    const Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 1.5, 1e-5);
    EXPECT_NEAR(p.z, 7, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 1);

    // Under an unrotated parent at the origin, world and local stay exact.
    GameObject* box = scene.CreateGameObject("box");
    GameObject* cell = scene.CreateGameObject("cell");
    cell->transform().SetPosition({-7.3f, 0, 2});
    cell->transform().SetParent(&box->transform());
    EXPECT_EQ(cell->transform().position(), (Vector3{-7.3f, 0, 2}));
    EXPECT_EQ(cell->transform().localPosition(), (Vector3{-7.3f, 0, 2}));

    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().z, 7, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(Scene, HandlesTellDestroyedObjectsAndDestructionWaitsForTheEndOfTheFrame) {
    Journal j;
    Scene scene;
    GameObject* copy = scene.Instantiate(*makeRecorderTree(scene, j), Vector3{}, Quaternion{});
    // The handles are taken while the objects live. After the destruction the raw pointer copy
    // must not be followed, and only the handles can tell what became of it.
    Ref<GameObject> handle(copy);
    Ref<Recorder> leaf(copy->GetComponentInChildren<Recorder>());
    Ref<GameObject> child(scene.Find("b"));
    StepFrames(scene, 1);
    j.lines.clear();

    scene.Destroy(copy);
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    StepFrames(scene, 1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child) << "the subtree goes with its root";
    EXPECT_FALSE(leaf);
    EXPECT_TRUE(handle.destroyed());
    EXPECT_EQ(scene.Find("b"), nullptr);
    // The whole subtree is disabled before the first OnDestroy, parents ahead of children in both
    // passes.
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"OnDisable root0", "OnDisable a1", "OnDisable b2",
                                        "OnDestroy root0", "OnDestroy a1", "OnDestroy b2"}));
}

TEST(Scene, DelayedDestructionCountsGameTime) {
    Scene scene;
    Ref<GameObject> go(scene.CreateGameObject("puff"));
    scene.Destroy(go.get(), 1.0f);
    // Leaves 0.02 s of the delay. The 120 frozen frames must not use it up, and the two frames
    // after them must.
    testing_support::StepSeconds(scene, 0.98);
    EXPECT_TRUE(go);
    scene.time().timeScale = 0.0f;
    StepFrames(scene, 120);
    EXPECT_TRUE(go) << "time scale 0 freezes the delay";
    scene.time().timeScale = 1.0f;
    StepFrames(scene, 2);
    EXPECT_FALSE(go);
}

TEST(Scene, DeactivatingAnObjectDisablesItsSubtreeAndReactivatingEnablesIt) {
    Journal j;
    Scene scene;
    GameObject* copy = scene.Instantiate(*makeRecorderTree(scene, j), Vector3{}, Quaternion{});
    // Finds the copy's "a", since the template of the same name is skipped.
    GameObject* a = scene.Find("a");
    j.lines.clear();
    a->SetActive(false);
    EXPECT_FALSE(scene.Find("b"));
    EXPECT_EQ(j.lines, (std::vector<std::string>{"OnDisable a1", "OnDisable b2"}));
    j.lines.clear();
    a->SetActive(true);
    // Coming back calls OnEnable alone: Awake does not run a second time, and root, above the
    // switched object, hears nothing.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"OnEnable a1", "OnEnable b2"}));
    EXPECT_TRUE(copy->activeInHierarchy());
}

// The active scene is the newest one still alive, whatever order scenes die in: three scenes,
// destroyed in every order, and after each destruction the active one is the newest survivor
// (never a freed one).
TEST(Scene, TheActiveSceneIsTheNewestSurvivorInEveryOrderOfDestruction) {
    // The scene active before this test, or null; it is what must come back once all three are
    // gone.
    Scene* const outer = Scene::activeOrNull();
    // Must start sorted: next_permutation then visits all 6 orders and returns false on wrapping
    // round, which ends the loop.
    std::vector<int> order{0, 1, 2};
    do {
        std::unique_ptr<Scene> scenes[3];
        for (auto& s : scenes) s = std::make_unique<Scene>();
        EXPECT_EQ(Scene::activeOrNull(), scenes[2].get());
        std::string destroyed;
        for (int victim : order) {
            scenes[victim].reset();
            destroyed += std::to_string(victim);
            Scene* newest = outer;
            // The array is in order of creation, so the last one left is the newest. For the order
            // 1, 2, 0 the expected scenes are 2, then 0, then outer.
            for (auto& s : scenes)
                if (s) newest = s.get();
            EXPECT_EQ(Scene::activeOrNull(), newest) << "after destroying " << destroyed;
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

namespace {

// A base class of components others derive from, and two kinds of it.
class Tool : public Component {
public:
    // Points at the base class's type, which ties Tool to Component.
    static constexpr ComponentType kType{&Component::kType};
    using TypeOwner = Tool;
};
class Hammer final : public Behaviour<Hammer, Tool> {};
class Saw final : public Behaviour<Saw, Tool> {};
class Label final : public Behaviour<Label> {};

}  // namespace

// Look-ups by class find the class and what derives from it, on originals and copies alike, and
// never a sibling class; a component being destroyed is no longer found.
TEST(Scene, ComponentLookupsByClassFindSubclassesAndNeverSiblings) {
    Scene scene;
    GameObject* tmpl = scene.CreateTemplate("box");
    // The order of adding fixes the indices used below: label 0, saw 1, hammer 2. The saw comes
    // before the hammer, so it is the first Tool.
    tmpl->AddComponent<Label>();
    tmpl->AddComponent<Saw>();
    tmpl->AddComponent<Hammer>();
    GameObject* copy = scene.Instantiate(*tmpl, Vector3::zero(), Quaternion::identity());
    for (GameObject* go : {tmpl, copy}) {
        SCOPED_TRACE(go == tmpl ? "template" : "copy");
        EXPECT_EQ(go->GetComponent<Tool>(), go->components()[1].get()) << "the first tool: the saw";
        EXPECT_EQ(go->GetComponent<Hammer>(), go->components()[2].get());
        EXPECT_EQ(go->GetComponent<Component>(), go->components()[0].get());
        EXPECT_EQ(go->GetComponents<Tool>().size(), 2u);
        EXPECT_EQ(go->GetComponents<Component>().size(), 3u);
        EXPECT_TRUE(go->components()[2]->is<Tool>());
        EXPECT_FALSE(go->components()[2]->is<Saw>());
        EXPECT_EQ(go->components()[1]->as<Hammer>(), nullptr);
    }
    // Destroys one component and not its object; a frame later the look-up for a Tool moves on to
    // the hammer.
    scene.Destroy(copy->GetComponent<Saw>());
    StepFrames(scene, 1);
    EXPECT_EQ(copy->GetComponent<Saw>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Tool>(), copy->GetComponent<Hammer>());
}
