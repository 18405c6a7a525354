/*
 * Checks which canvases a scene draws and in what order, once on a hand-built scene with the
 * expected names written out and once on random scenes compared with a slow reference. The
 * reference walks the hierarchy afresh on each call and keeps nothing between calls, so a change
 * to the scene cannot leave it stale. Both lists are reduced to object names before they are
 * compared, so a failure prints readable text. The scenes are edited between queries, so the order
 * is tested after re-parenting, hiding and destroying as well as after creation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// The draw order by its definition: a pre-order walk over the active objects, where a branch ends
// at its first canvas (drawn only when enabled), then a stable sort by sorting order.
std::vector<Canvas*> WalkedOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    // A std::function and not auto, because the lambda calls itself and an auto variable cannot be
    // used inside its own initialiser.
    std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
        if (!go.activeInHierarchy()) return;
        if (Canvas* c = go.GetComponent<Canvas>()) {
            if (c->enabled()) out.push_back(c);
            return;
        }
        for (const Transform* child : go.transform().children()) walk(*child->gameObject());
    };
    for (const GameObject* root : scene.roots()) walk(*root);
    // Equal sorting orders must keep the walk's order. Plain std::sort may swap ties, and the
    // comparison would then fail on a correct list.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

// Comparing names is enough to tell objects apart as long as a test gives each object its own
// name, which both tests do.
std::vector<std::string> Names(const std::vector<Canvas*>& canvases) {
    std::vector<std::string> names;
    for (const Canvas* c : canvases) names.push_back(c->gameObject()->name);
    return names;
}

}  // namespace

TEST(Canvas, DrawOrderSkipsNestedHiddenAndForeignCanvasesAndSortsStably) {
    Scene other;  // a canvas of another scene is never this scene's
    other.CreateGameObject("elsewhere")->AddComponent<Canvas>();
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Canvas>();
    // Were this canvas used, "a" would sort at -5, ahead of "first" at -1, or be listed twice.
    a->AddComponent<Canvas>()->sortingOrder = -5;  // a second canvas on an object is not its own
    scene.CreateGameObject("nested", &a->transform())->AddComponent<Canvas>();
    // This object has no canvas, so the walk passes through it and each child's branch is judged
    // by itself.
    GameObject* holder = scene.CreateGameObject("holder");
    GameObject* off = scene.CreateGameObject("off", &holder->transform());
    off->AddComponent<Canvas>()->SetEnabled(
        false);  // disabled: not drawn, and still ends its branch
    scene.CreateGameObject("under-off", &off->transform())->AddComponent<Canvas>();
    GameObject* b = scene.CreateGameObject("b", &holder->transform());
    b->AddComponent<Canvas>();
    GameObject* hidden = scene.CreateGameObject("hidden");
    hidden->AddComponent<Canvas>();
    hidden->SetActive(false);
    scene.CreateTemplate("template")->AddComponent<Canvas>();
    GameObject* first = scene.CreateGameObject("first");
    first->AddComponent<Canvas>()->sortingOrder = -1;
    GameObject* gone = scene.CreateGameObject("gone");
    gone->AddComponent<Canvas>();
    scene.DestroyImmediate(gone);
    // Created after its parent was switched off: a canvas that starts life in an inactive branch
    // must be left out too.
    scene.CreateGameObject("hidden-child", &hidden->transform())->AddComponent<Canvas>();

    // "first" is created late but leads with -1; "a" and "b" keep the default order, tie, and stay
    // in hierarchy order.
    EXPECT_EQ(Names(Canvas::AllInDrawOrder(scene)), (std::vector<std::string>{"first", "a", "b"}));

    // Hierarchy order follows re-parenting, and ties keep it.
    b->transform().SetParent(nullptr);
    // "b" is now the last root and "a" sits under "holder", an earlier root, so "a" still comes
    // before "b".
    a->transform().SetParent(&holder->transform());
    EXPECT_EQ(Names(Canvas::AllInDrawOrder(scene)), (std::vector<std::string>{"first", "a", "b"}));
    b->transform().SetParent(&holder->transform());
    EXPECT_EQ(Names(Canvas::AllInDrawOrder(scene)), (std::vector<std::string>{"first", "a", "b"}));
    // Now "a" is the last root while "b" stays under "holder", so the tie turns round.
    a->transform().SetParent(nullptr);
    EXPECT_EQ(Names(Canvas::AllInDrawOrder(scene)), (std::vector<std::string>{"first", "b", "a"}));
    // "hidden" returns at its own place among the roots, after "holder" and before the moved "a".
    // "hidden-child" stays out because its branch ends at the canvas on "hidden".
    hidden->SetActive(true);
    EXPECT_EQ(Names(Canvas::AllInDrawOrder(scene)),
              (std::vector<std::string>{"first", "b", "hidden", "a"}));
}

// Random trees of objects with canvases on some, switched on and off, re-parented and destroyed:
// the order always matches the walk.
TEST(Canvas, DrawOrderMatchesTheHierarchyWalkOnRandomTrees) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // round can be repeated. The plain remainder keeps that true; the library's distributions may
    // differ between platforms. The argument n must be above zero.
    std::mt19937 random(20261223);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round) {
        Scene scene;
        std::vector<GameObject*> objects;
        for (int i = 0; i < 40; ++i) {
            // The empty check comes first, so the first object becomes a root without a pick from
            // zero objects.
            Transform* parent = objects.empty() || pick(4) == 0
                                    ? nullptr
                                    : &objects[size_t(pick(int(objects.size())))]->transform();
            GameObject* go = scene.CreateGameObject("o" + std::to_string(i), parent);
            // Only -1, 0 and 1 occur, so ties are frequent and the stable part of the sort is put
            // to work.
            if (pick(3) == 0) go->AddComponent<Canvas>()->sortingOrder = pick(3) - 1;
            objects.push_back(go);
        }
        for (int change = 0; change < 30; ++change) {
            GameObject* go = objects[size_t(pick(int(objects.size())))];
            switch (pick(5)) {
                case 0:
                    go->SetActive(!go->activeSelf());
                    break;
                case 1:
                    if (Canvas* c = go->GetComponent<Canvas>()) c->SetEnabled(!c->enabled());
                    break;
                case 2: {
                    GameObject* to = objects[size_t(pick(int(objects.size())))];
                    // Moving an object under itself or one of its descendants would make a cycle
                    // in the tree, so such picks are passed over.
                    if (to != go && !to->transform().IsChildOf(&go->transform()))
                        go->transform().SetParent(pick(3) == 0 ? nullptr : &to->transform());
                    break;
                }
                case 3:
                    if (!go->GetComponent<Canvas>())
                        go->AddComponent<Canvas>()->sortingOrder = pick(3);
                    break;
                default:
                    if (go->alive() && objects.size() > 5) {
                        scene.DestroyImmediate(go);
                        // Destroying an object can take its descendants along, so the whole list
                        // is swept for dead objects, not just the one picked.
                        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                                     [](GameObject* o) { return !o->alive(); }),
                                      objects.end());
                    }
                    break;
            }
            // Checked after each change, and fatal on the first mismatch, so the message names the
            // very step that broke the order.
            ASSERT_EQ(Names(Canvas::AllInDrawOrder(scene)), Names(WalkedOrder(scene)))
                << "round " << round << ", change " << change;
        }
    }
}
