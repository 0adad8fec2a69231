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

TDirectExchangeCost DirectExchangeSort(TItemArray &items, qint32 n, TPassSink &sink)
{
    TDirectExchangeCost cost;
    if (n < 2)
        return cost;
    // Slots 1..n lie side by side; a pass over 5000 of them is the whole
    // cost of the sort, so it walks them directly with the smallest so far
    // in hand.
    qint32 *const slot = &items[1];
    const auto count = std::size_t(n);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        std::size_t k = i;
        qint32 smallest = slot[i];
        for (std::size_t j = i + 1; j < count; ++j) {
            const qint32 value = slot[j];
            if (smallest > value) {
                k = j;
                smallest = value;
            }
        }
        cost.comparisons += qint64(count - i - 1);
        std::swap(slot[i], slot[k]);
        ++cost.exchanges;
        sink.passDone(items, n, qint32(i + 1), qint32(k + 1));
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
