#pragma once

#include <QtGlobal>

#include <cstddef>
#include <utility>
#include <vector>

// The floor the sort commands are measured against: straight selection as
// plain code on a vector, recording nothing but the slot each pass exchanged,
// as tight as the compiler makes it (a new smallest value is rare, and told
// so, so that a comparison costs one branch not taken).
inline std::vector<qint32> PlainSelection(std::vector<qint32> items)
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
