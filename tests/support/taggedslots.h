#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

// A value that compares by its key only, its tag telling equal keys apart,
// so that a sort over them shows where each equal value went.
struct TTagged
{
    qint32 key = 0;
    qint32 tag = 0;
    bool operator<(const TTagged &other) const { return key < other.key; }
};

// 1-based slots of tagged values, as the sorts' templates index them.
struct TTaggedSlots
{
    std::vector<TTagged> entries;
    TTagged &operator[](qint32 i) { return entries[std::size_t(i - 1)]; }
};

// Each key tagged with its 0-based place.
inline TTaggedSlots TaggedByPlace(const QList<qint32> &keys)
{
    TTaggedSlots tagged;
    for (qint32 i = 0; i < qint32(keys.size()); ++i)
        tagged.entries.push_back({keys[i], i});
    return tagged;
}
