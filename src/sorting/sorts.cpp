#include "sorts.h"

#include <utility>

QString CostSentence(const TDirectExchangeCost &cost)
{
    return QStringLiteral("Сравнений: %1, обменов: %2.").arg(cost.comparisons).arg(cost.exchanges);
}

QString CostSentence(const TBinaryInsertionCost &cost)
{
    return QStringLiteral("Сравнений: %1, сдвигов: %2.").arg(cost.comparisons).arg(cost.moves);
}

// The pass's loop is some 17 bytes: where a build happened to lay it across
// a 64-byte boundary every slot cost more, a direct exchange of 5000 values
// a third longer. Starting the function on a boundary keeps the loop inside
// one whatever else the build holds.
[[gnu::aligned(64)]] qint32 SmallestSlotFrom(const TItemArray &items, qint32 from, qint32 n)
{
    // Slots 1..n lie side by side; a pass over 5000 of them is the whole
    // cost of a sort, so it walks them directly with the smallest so far in
    // hand.
    const qint32 *const slot = items.values().data();
    const auto count = std::size_t(n);
    std::size_t k = std::size_t(from - 1);
    qint32 smallest = slot[k];
    for (std::size_t j = k + 1; j < count; ++j) {
        const qint32 value = slot[j];
        // A new smallest value is rare (one in j - from + 1 at slot j of a
        // random row): the compiler keeps the pass to one taken branch a slot.
        if (smallest > value) [[unlikely]] {
            k = j;
            smallest = value;
        }
    }
    return qint32(k + 1);
}

TDirectExchangeCost DirectExchangeSort(TItemArray &items, qint32 n, TPassSink &sink)
{
    TDirectExchangeCost cost;
    for (qint32 i = 1; i < n; ++i) {
        const qint32 k = SmallestSlotFrom(items, i, n);
        cost.comparisons += n - i;
        std::swap(items[i], items[k]);
        ++cost.exchanges;
        sink.passDone(items, n, i, k);
    }
    return cost;
}

void RunDirectExchange(TFormControls &controls)
{
    TItemArray items;
    const qint32 n = LoadArrayFromGrid(controls, items);
    controls.log.startPasses(items.values());
    TPassLog log(controls.log);
    const TDirectExchangeCost cost = DirectExchangeSort(items, n, log);
    AppendSortedNotice(controls.log);
    controls.log.setSummary(CostSentence(cost));
}

void RunBinaryInsertion(TFormControls &controls)
{
    TItemArray items;
    const qint32 n = LoadArrayFromGrid(controls, items);
    const TBinaryInsertionCost cost = BinaryInsertionSort(items, n);
    AppendArrayLine(items, n, controls.log);
    AppendSortedNotice(controls.log);
    controls.log.setSummary(CostSentence(cost));
}
