#pragma once

#include "itemarray.h"

// Straight selection: pass i moves the smallest of slots i..n to slot i (the
// first of equal smallest values), always exchanging, and logs the whole array
// after every pass.
void DirectExchangeSort(TItemArray &items, qint32 n, TLogCaption &log);

// Binary insertion: each slot is inserted behind the values not greater than
// it, so equal values keep their input order. Writes nothing to the log.
// Written for any 1-based slots with operator<, so that the order of equal
// values can be observed on tagged items.
template <typename Slots>
void BinaryInsertionSortSlots(Slots &items, qint32 n)
{
    for (qint32 i = 2; i <= n; ++i) {
        const auto x = items[i];
        qint32 left = 1;
        qint32 right = i;
        while (left < right) {
            const qint32 middle = (left + right) / 2;
            if (x < items[middle])
                right = middle;
            else
                left = middle + 1;
        }
        for (qint32 j = i; j >= right + 1; --j)
            items[j] = items[j - 1];
        items[right] = x;
    }
}

inline void BinaryInsertionSort(TItemArray &items, qint32 n)
{
    BinaryInsertionSortSlots(items, n);
}

// The two sort commands: load, sort, log, closing notice. Neither writes a cell.
void RunDirectExchange(TFormControls &controls);
void RunBinaryInsertion(TFormControls &controls);
