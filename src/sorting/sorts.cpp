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
        qint32 k = i;
        for (qint32 j = i + 1; j <= n; ++j) {
            ++cost.comparisons;
            if (items[k] > items[j])
                k = j;
        }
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
