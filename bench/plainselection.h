#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The floors the sort commands are measured against: each sort as plain code
// on a vector, recording nothing but what the sort itself needs, in the
// shapes a compiler makes fastest. BM_PlainSelectionShape and
// BM_PlainInsertionShape time every shape on the same row; the quickest is
// the floor.

// Each shape is a function of its own starting on a 64-byte boundary, as the
// sort's own pass is: inlined into whatever calls it, a loop lands wherever
// the link puts it, and one that crosses a boundary took half as long again.
#define FLOOR_SHAPE [[gnu::noinline, gnu::aligned(64)]] inline

// Straight selection, recording the slot each pass exchanged: a walk by
// index (a new smallest value is rare, and the compiler is told so, so that
// a comparison costs one branch not taken).
FLOOR_SHAPE std::vector<qint32> PlainSelectionIndexed(std::vector<qint32> items)
{
    std::vector<qint32> exchanged;
    exchanged.reserve(items.size());
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        std::size_t k = i;
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (items[k] > items[j]) [[unlikely]]
                k = j;
        std::swap(items[i], items[k]);
        exchanged.push_back(qint32(k));
    }
    return exchanged;
}

// The same pass as the standard library writes it.
FLOOR_SHAPE std::vector<qint32> PlainSelectionMinElement(std::vector<qint32> items)
{
    std::vector<qint32> exchanged;
    exchanged.reserve(items.size());
    for (auto i = items.begin(); i + 1 < items.end(); ++i) {
        const auto k = std::min_element(i, items.end());
        std::iter_swap(i, k);
        exchanged.push_back(qint32(k - items.begin()));
    }
    return exchanged;
}

// The same pass with conditional moves in place of a branch.
FLOOR_SHAPE std::vector<qint32> PlainSelectionBranchFree(std::vector<qint32> items)
{
    std::vector<qint32> exchanged;
    exchanged.reserve(items.size());
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        std::size_t k = i;
        qint32 smallest = items[i];
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const qint32 value = items[j];
            const bool smaller = value < smallest;
            k = smaller ? j : k;
            smallest = smaller ? value : smallest;
        }
        std::swap(items[i], items[k]);
        exchanged.push_back(qint32(k));
    }
    return exchanged;
}

// The walk by index with the smallest value so far in hand, so that a slot
// costs one load and one compare, not the reload of the smallest's slot.
FLOOR_SHAPE std::vector<qint32> PlainSelectionInHand(std::vector<qint32> items)
{
    std::vector<qint32> exchanged;
    exchanged.reserve(items.size());
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        std::size_t k = i;
        qint32 smallest = items[i];
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const qint32 value = items[j];
            if (smallest > value) [[unlikely]] {
                k = j;
                smallest = value;
            }
        }
        std::swap(items[i], items[k]);
        exchanged.push_back(qint32(k));
    }
    return exchanged;
}

// Binary insertion, each value inserted behind those not greater than it,
// the values above moved up one at a time, as the command's loop does.
FLOOR_SHAPE std::vector<qint32> PlainInsertionStepwise(std::vector<qint32> items)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        const qint32 x = items[i];
        std::size_t left = 0;
        std::size_t right = i;
        while (left < right) {
            const std::size_t middle = (left + right) / 2;
            if (x < items[middle])
                right = middle;
            else
                left = middle + 1;
        }
        for (std::size_t j = i; j > right; --j)
            items[j] = items[j - 1];
        items[right] = x;
    }
    return items;
}

// The same with the standard library's search and block move.
FLOOR_SHAPE std::vector<qint32> PlainInsertionBlockMove(std::vector<qint32> items)
{
    for (auto i = items.begin(); i != items.end(); ++i) {
        const qint32 x = *i;
        const auto at = std::upper_bound(items.begin(), i, x);
        std::move_backward(at, i, i + 1);
        *at = x;
    }
    return items;
}

// The floors: the quickest shape of each on this machine.
inline std::vector<qint32> PlainSelection(std::vector<qint32> items)
{
    return PlainSelectionIndexed(std::move(items));
}

inline std::vector<qint32> PlainInsertion(std::vector<qint32> items)
{
    return PlainInsertionBlockMove(std::move(items));
}
