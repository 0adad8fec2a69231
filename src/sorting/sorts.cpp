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
    // "i < n" rather than "i <= n - 1": the smallest count would overflow.
    for (qint32 i = 1; i < n; ++i) {
        // The smallest so far stays in hand instead of being read again for
        // every comparison: a pass over 5000 values is the whole cost.
        qint32 k = i;
        qint32 smallest = items[i];
        for (qint32 j = i + 1; j <= n; ++j) {
            const qint32 value = items[j];
            if (smallest > value) {
                k = j;
                smallest = value;
            }
        }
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
