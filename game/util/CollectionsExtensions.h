#pragma once

#include <algorithm>
#include <iterator>
#include <ranges>
#include <string>

#include "engine/core/Errors.h"
#include "engine/math/Random.h"

namespace game {

/// Random picks, filling and shuffling of arrays and lists. Every draw is one
/// engine::Random::Range(0, n) of the shared generator, so a seeded run repeats.
///
/// Picking from an empty table (or beyond its length) is a programming error and fails with
/// engine::Fail rather than reading outside the table.
class CollectionsExtensions {
public:
    CollectionsExtensions() = delete;

    template <class Table, class T>
    static void FillWith(Table& table, const T& value) {
        for (auto& element : table) element = value;
    }

    /// One element drawn uniformly. Random-access tables are indexed; other collections (lists,
    /// sets) are walked in their enumeration order to the drawn position.
    template <std::ranges::sized_range Table>
    static std::ranges::range_value_t<Table> RandomElement(const Table& table) {
        const int count = static_cast<int>(std::ranges::size(table));
        if (count == 0) engine::Fail("CollectionsExtensions::RandomElement(): the table is empty");
        return *std::next(std::ranges::begin(table), engine::Random::Range(0, count));
    }

    /// One of the first maxElement elements, drawn uniformly.
    template <std::ranges::random_access_range Table>
    static std::ranges::range_value_t<Table> RandomElementLimited(const Table& table,
                                                                  int maxElement) {
        const int count = static_cast<int>(std::ranges::size(table));
        if (maxElement < 1 || maxElement > count)
            engine::Fail("CollectionsExtensions::RandomElementLimited(): maxElement " +
                         std::to_string(maxElement) + " outside 1.." + std::to_string(count));
        return std::ranges::begin(table)[engine::Random::Range(0, maxElement)];
    }

    /// An element at an index other than excludedIndex, which then holds the new index. A table
    /// of one element gives that element without drawing.
    template <std::ranges::random_access_range Table>
    static std::ranges::range_value_t<Table> RandomOtherElement(const Table& table,
                                                                int& excludedIndex) {
        const int count = static_cast<int>(std::ranges::size(table));
        if (count == 0)
            engine::Fail("CollectionsExtensions::RandomOtherElement(): the table is empty");
        const auto first = std::ranges::begin(table);
        if (count == 1) return first[0];
        int r;
        do r = engine::Random::Range(0, count);
        while (r == excludedIndex);
        excludedIndex = r;
        return first[r];
    }

    /// Shuffles in place (one draw per element but the last) and returns the list itself.
    template <class List>
    static List& Shuffle(List& list) {
        int n = static_cast<int>(std::ranges::size(list));
        auto first = std::ranges::begin(list);
        while (n > 1) {
            const int r = engine::Random::Range(0, n);
            --n;
            std::iter_swap(first + r, first + n);
        }
        return list;
    }
};

}  // namespace game
