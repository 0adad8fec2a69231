#pragma once

#include "itemarray.h"

// What a sort cost, for the class to weigh the methods against each other.
struct TDirectExchangeCost
{
    qint64 comparisons = 0; // of two values
    qint64 exchanges = 0; // one per pass, also of a slot with itself
};

struct TBinaryInsertionCost
{
    qint64 comparisons = 0; // made by the binary search
    qint64 moves = 0; // of a value one slot up
};

// "Сравнений: N, обменов: M." and "Сравнений: N, сдвигов: M.".
QString CostSentence(const TDirectExchangeCost &cost);
QString CostSentence(const TBinaryInsertionCost &cost);

// Where direct exchange reports each pass as it ends: the whole array after
// it, pass i having settled slots 1..i and exchanged slot i with slot
// `exchanged` (i itself when the smallest value already stood there).
class TPassSink
{
public:
    virtual ~TPassSink() = default;
    virtual void passDone(const TItemArray &items, qint32 n, qint32 pass, qint32 exchanged) = 0;
};

// The window's log: the record of each pass, from which its line and marks
// are made when they are read.
class TPassLog : public TPassSink
{
public:
    explicit TPassLog(TLogCaption &log) : m_log(log) {}
    void passDone(const TItemArray &, qint32, qint32, qint32 exchanged) override { m_log.addPass(exchanged); }

private:
    TLogCaption &m_log;
};

// Straight selection: pass i moves the smallest of slots i..n to slot i (the
// first of equal smallest values), always exchanging, and reports every pass.
TDirectExchangeCost DirectExchangeSort(TItemArray &items, qint32 n, TPassSink &sink);

// The slot pass `from` of a direct exchange exchanges with: that of the
// smallest of slots from..n, the first of equal smallest values. It makes
// n - from comparisons.
qint32 SmallestSlotFrom(const TItemArray &items, qint32 from, qint32 n);

// The slot a step of binary insertion puts the value of slot i in: the
// search among the sorted slots 1..i-1 ends behind every value not greater
// than it. Calls probed(m) for each slot m it compares the value with, in
// order; slot i itself is never one of them.
template <typename Slots, typename Probed>
qint32 BinaryInsertionSlot(Slots &items, qint32 i, Probed probed)
{
    const auto x = items[i];
    qint32 left = 1;
    qint32 right = i;
    while (left < right) {
        // Unsigned, the sum cannot overflow, and halving it is one shift.
        const qint32 middle = qint32((quint32(left) + quint32(right)) / 2);
        probed(middle);
        if (x < items[middle])
            right = middle;
        else
            left = middle + 1;
    }
    return right;
}

// Binary insertion: each slot is inserted behind the values not greater than
// it, so equal values keep their input order. Writes nothing to the log.
// Written for any 1-based slots with operator<, so that the order of equal
// values can be observed on tagged items.
template <typename Slots>
TBinaryInsertionCost BinaryInsertionSortSlots(Slots &items, qint32 n)
{
    TBinaryInsertionCost cost;
    for (qint32 i = 2; i <= n; ++i) {
        const auto x = items[i];
        const qint32 slot = BinaryInsertionSlot(items, i, [&cost](qint32) { ++cost.comparisons; });
        for (qint32 j = i; j >= slot + 1; --j)
            items[j] = items[j - 1];
        cost.moves += i - slot;
        items[slot] = x;
    }
    return cost;
}

inline TBinaryInsertionCost BinaryInsertionSort(TItemArray &items, qint32 n)
{
    return BinaryInsertionSortSlots(items, n);
}

// The two sort commands: load, sort, log, closing notice, and the cost as the
// log's summary. Neither writes a cell.
void RunDirectExchange(TFormControls &controls);
void RunBinaryInsertion(TFormControls &controls);
