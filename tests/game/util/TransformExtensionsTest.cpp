/*
 * Lists and destroys the direct children of a transform, using one small family that has a
 * grandchild and an inactive child to catch walks that go too deep or skip too much. One way of
 * destroying takes effect when the frame is stepped, the other before the call returns. Both hand
 * back the transform they were given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "game/util/TransformEx.h"
#include "game/util/TransformExtensions.h"
#include "support/Frames.h"

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Transform;
using game::TransformEx;
using game::TransformExtensions;

namespace {

// parent
//   a            (with a grandchild a1)
//   b            (inactive)
//   c
struct Family {
    // Children are listed in the order they are created here, so reordering these calls breaks the
    // expected lists.
    explicit Family(Scene& scene) {
        parent = scene.CreateGameObject("parent");
        a = scene.CreateGameObject("a", &parent->transform());
        a1 = scene.CreateGameObject("a1", &a->transform());
        b = scene.CreateGameObject("b", &parent->transform());
        c = scene.CreateGameObject("c", &parent->transform());
        b->SetActive(false);
    }
    // Plain pointers that don't notice destruction. After a destroying call, only parent may still
    // be followed.
    GameObject *parent, *a, *a1, *b, *c;
};

}  // namespace

TEST(TransformExtensions, FirstLevelChildrenAreTheDirectChildrenInOrder) {
    Scene scene;
    Family f(scene);
    using List = std::vector<Transform*>;
    // With false the inactive b is left out, with true it is kept. The grandchild a1 appears in
    // neither list.
    EXPECT_EQ(TransformExtensions::QZ_GetFirstLevelChildren(f.parent->transform(), false),
              (List{&f.a->transform(), &f.c->transform()}));
    EXPECT_EQ(TransformExtensions::QZ_GetFirstLevelChildren(f.parent->transform(), true),
              (List{&f.a->transform(), &f.b->transform(), &f.c->transform()}));
    EXPECT_EQ(TransformExtensions::QZ_GetFirstLevelChildren(f.a->transform(), false),
              (List{&f.a1->transform()}));
    // An inactive parent has no active hierarchy to walk.
    f.parent->SetActive(false);
    EXPECT_TRUE(
        TransformExtensions::QZ_GetFirstLevelChildren(f.parent->transform(), false).empty());
}

TEST(TransformExtensions, DestroyAllChildrenWaitsForTheEndOfTheFrame) {
    Scene scene;
    Family f(scene);
    // Taken while everything is alive: a Ref turns false once its object is destroyed, so it can
    // be asked later when the plain pointer can't.
    const Ref<GameObject> a(f.a), a1(f.a1), b(f.b), c(f.c), parent(f.parent);
    EXPECT_EQ(&TransformEx::QZ_DestroyAllChildren(f.parent->transform()), &f.parent->transform());
    EXPECT_EQ(f.parent->transform().childCount(), 3);
    EXPECT_TRUE(a && b && c);
    testing_support::StepFrames(scene, 1);
    // False for the whole expression means that all four are gone, including a1, which goes with
    // its parent a.
    EXPECT_FALSE(a || a1 || b || c);
    // An ASSERT, because the next line goes through the parent's plain pointer.
    ASSERT_TRUE(parent);
    EXPECT_EQ(f.parent->transform().childCount(), 0);
}

TEST(TransformExtensions, DestroyImmediateAllChildrenTakesInactiveOnesAtOnce) {
    Scene scene;
    Family f(scene);
    const Ref<GameObject> a(f.a), a1(f.a1), b(f.b), c(f.c), parent(f.parent);
    EXPECT_EQ(&TransformExtensions::QZ_DestroyImmediateAllChildren(f.parent->transform()),
              &f.parent->transform());
    // No frame is stepped in between, so the objects must already be gone when the call returns.
    EXPECT_FALSE(a || a1 || b || c);
    ASSERT_TRUE(parent);
    EXPECT_EQ(f.parent->transform().childCount(), 0);
}
