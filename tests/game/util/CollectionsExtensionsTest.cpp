/*
 * Checks the collection helpers for filling, shuffling and random picking, including how many
 * numbers they draw from the shared generator. Because that generator is global state, a test
 * seeds it, works out the expected result by hand, then seeds it again with the same value before
 * calling the helper. Comparing the next number afterwards reveals a draw too many or too few.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/math/Random.h"
#include "game/util/CollectionsExtensions.h"

using engine::Random;
using game::CollectionsExtensions;

namespace {

// The first number the shared generator gives after this seed.
uint32_t NextAfterSeed(uint32_t seed) {
    Random::InitState(seed);
    return Random::NextUInt();
}

}  // namespace

TEST(CollectionsExtensions, FillWithSetsEveryElement) {
    std::array<int, 4> a{1, 2, 3, 4};
    CollectionsExtensions::FillWith(a, 7);
    EXPECT_EQ(a, (std::array<int, 4>{7, 7, 7, 7}));
    std::vector<std::string> v(3, "x");
    CollectionsExtensions::FillWith(v, std::string("y"));
    EXPECT_EQ(v, (std::vector<std::string>{"y", "y", "y"}));
}

TEST(CollectionsExtensions, RandomOtherElementAlternatesOnTwoElements) {
    const std::vector<std::string> table{"a", "b"};
    for (uint32_t seed : {1u, 2u, 99u}) {
        // The seed must not matter here: with one of two elements excluded a single choice is
        // left. The index passed in is replaced by the one picked, so calling again with the same
        // variable goes 0, 1, 0.
        Random::InitState(seed);
        int excluded = 0;
        EXPECT_EQ(CollectionsExtensions::RandomOtherElement(table, excluded), "b");
        EXPECT_EQ(excluded, 1);
        EXPECT_EQ(CollectionsExtensions::RandomOtherElement(table, excluded), "a");
        EXPECT_EQ(excluded, 0);
    }
}

TEST(CollectionsExtensions, RandomOtherElementNeverRepeatsAndAcceptsAnOutsideIndex) {
    Random::InitState(5);
    // Each value equals its index, so the picked element can be compared directly with the index
    // written back.
    const std::vector<int> table{0, 1, 2, 3};
    int excluded = 2;
    for (int i = 0; i < 200; ++i) {
        const int previous = excluded;
        const int picked = CollectionsExtensions::RandomOtherElement(table, excluded);
        EXPECT_NE(picked, previous);
        EXPECT_EQ(picked, excluded);
    }
    // Index 17 excludes nothing in a table of four, so any element may come, and the variable ends
    // up holding a valid index.
    int outside = 17;
    const int picked = CollectionsExtensions::RandomOtherElement(table, outside);
    EXPECT_EQ(outside, picked);
}

TEST(CollectionsExtensions, SingleAndEmptyCasesDrawNothing) {
    constexpr uint32_t kSeed = 4242;
    const uint32_t untouched = NextAfterSeed(kSeed);

    std::vector<int> empty;
    Random::InitState(kSeed);
    // Comparing addresses shows that Shuffle returns the very collection it was given, not a copy.
    EXPECT_EQ(&CollectionsExtensions::Shuffle(empty), &empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(Random::NextUInt(), untouched) << "Shuffle of nothing drew a number";

    std::vector<int> one{9};
    Random::InitState(kSeed);
    EXPECT_EQ(&CollectionsExtensions::Shuffle(one), &one);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(Random::NextUInt(), untouched) << "Shuffle of one element drew a number";

    int excluded = 5;
    Random::InitState(kSeed);
    // With one element there is no other to choose, so it is returned even if it was the last one
    // picked, and the index stays as it was, here an outside 5.
    EXPECT_EQ(CollectionsExtensions::RandomOtherElement(one, excluded), 9);
    EXPECT_EQ(excluded, 5);
    EXPECT_EQ(Random::NextUInt(), untouched) << "RandomOtherElement of one element drew";
}

TEST(CollectionsExtensions, ShuffleSwapsEachDrawWithTheShrinkingEnd) {
    const std::vector<int> original{10, 11, 12, 13, 14, 15};
    for (uint32_t seed : {3u, 8u, 1234u}) {
        // Reference by hand: r in [0, n), n decremented, then elements r and n swapped.
        Random::InitState(seed);
        std::vector<int> expected = original;
        // With n = 6 and r = 2, n becomes 5 and elements 2 and 5 change places, after which
        // position 5 is final. Since r may equal the decremented n, an element can stay where it
        // is. Six elements take five draws.
        for (int n = 6; n > 1;) {
            const int r = Random::Range(0, n);
            --n;
            std::swap(expected[r], expected[n]);
        }
        const uint32_t after = Random::NextUInt();

        Random::InitState(seed);
        std::vector<int> list = original;
        CollectionsExtensions::Shuffle(list);
        EXPECT_EQ(list, expected) << "seed " << seed;
        EXPECT_EQ(Random::NextUInt(), after) << "a different number of draws, seed " << seed;
        // The original is in ascending order, so sorting the result must give it back; a lost or
        // doubled element would show.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, original);
    }
}

TEST(CollectionsExtensions, RandomElementPicksByPositionInAnyCollection) {
    const std::vector<int> v{4, 8, 15, 16, 23, 42};
    const std::list<int> l(v.begin(), v.end());
    // The values are ascending and distinct, so the set iterates in the same order as the vector
    // and one position means the same element in all three.
    const std::set<int> s(v.begin(), v.end());
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        const int expected = v[static_cast<size_t>(Random::Range(0, 6))];
        Random::InitState(seed);
        EXPECT_EQ(CollectionsExtensions::RandomElement(v), expected);
        Random::InitState(seed);
        EXPECT_EQ(CollectionsExtensions::RandomElement(l), expected);
        Random::InitState(seed);
        EXPECT_EQ(CollectionsExtensions::RandomElement(s), expected);
    }
}

TEST(CollectionsExtensions, RandomElementLimitedStaysBelowTheLimit) {
    Random::InitState(77);
    const std::array<int, 5> table{0, 1, 2, 3, 4};
    std::set<int> seen;
    // The limit is exclusive: 2 allows indices 0 and 1. With 200 draws both turn up, so the check
    // also fails if one is never picked.
    for (int i = 0; i < 200; ++i)
        seen.insert(CollectionsExtensions::RandomElementLimited(table, 2));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST(CollectionsExtensions, PickingOutsideTheTableIsAProgrammingError) {
    const std::vector<int> empty;
    const std::vector<int> three{1, 2, 3};
    int excluded = 0;
    EXPECT_THROW(CollectionsExtensions::RandomElement(empty), engine::ProgrammingError);
    EXPECT_THROW(CollectionsExtensions::RandomOtherElement(empty, excluded),
                 engine::ProgrammingError);
    // The limit must lie between 1 and the size: 4 would reach past three elements and 0 leaves
    // nothing to pick.
    EXPECT_THROW(CollectionsExtensions::RandomElementLimited(three, 4), engine::ProgrammingError);
    EXPECT_THROW(CollectionsExtensions::RandomElementLimited(three, 0), engine::ProgrammingError);
}
