#include "sorts.h"

#include <utility>

void DirectExchangeSort(TItemArray &items, qint32 n, TLogCaption &log)
{
    // "i < n" rather than "i <= n - 1": the smallest count would overflow.
    for (qint32 i = 1; i < n; ++i) {
        qint32 k = i;
        for (qint32 j = i + 1; j <= n; ++j) {
            if (items[k] > items[j])
                k = j;
        }
        std::swap(items[i], items[k]);
        AppendArrayLine(items, n, log);
    }
}

void RunDirectExchange(TFormControls &controls)
{
    TItemArray items;
    const qint32 n = LoadArrayFromGrid(controls, items);
    // Every pass line is a permutation of the same values and so has the same
    // length: the whole log is reserved at once instead of regrown.
    const qsizetype passes = n >= 2 ? n - 1 : 0;
    controls.log.reserveMore(ArrayLineLength(items, n) * passes + SortedNoticeLength());
    DirectExchangeSort(items, n, controls.log);
    AppendSortedNotice(controls.log);
}

void RunBinaryInsertion(TFormControls &controls)
{
    TItemArray items;
    const qint32 n = LoadArrayFromGrid(controls, items);
    BinaryInsertionSort(items, n);
    AppendArrayLine(items, n, controls.log);
    AppendSortedNotice(controls.log);
}
