// The sort commands end to end (load from the row, sort, build the log) on
// random rows, and beside them a baseline whose log is rebuilt by copying the
// whole text for every piece, the way a caption-as-property log would grow,
// and the plain straight selection that records nothing but its exchanges.
#include "plainselection.h"
#include "platform/intconv.h"
#include "ratio_reporter.h"
#include "sorting/sorts.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

struct Window : TFormControls
{

    explicit Window(int n)
    {
        QRandomGenerator generator(20261216);
        count.setText(QString::number(n));
        row.setColCount(n);
        QStringList cells;
        for (int i = 0; i < n; ++i)
            cells << QString::number(int(generator.bounded(100)) - 40);
        row.setLeadingCells(cells);
    }
};

void BM_DirectExchange(benchmark::State &state)
{
    Window window(int(state.range(0)));
    for (auto _ : state) {
        RunDirectExchange(window);
        benchmark::DoNotOptimize(window.log.size());
    }
    state.counters["log_chars"] = double(window.log.size());
}

// The floor: the same straight selection as plain code on the same values,
// recording only the slot each pass exchanged.
void BM_DirectExchangePlain(benchmark::State &state)
{
    Window window(int(state.range(0)));
    TItemArray items;
    const qint32 n = LoadArrayFromGrid(window, items);
    const std::vector<qint32> values(items.values().begin(), items.values().end());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainSelection(values).data());
    benchmark::DoNotOptimize(n);
}

void BM_BinaryInsertion(benchmark::State &state)
{
    Window window(int(state.range(0)));
    for (auto _ : state) {
        RunBinaryInsertion(window);
        benchmark::DoNotOptimize(window.log.size());
    }
}

// Appending by building a new text from the old one and the piece.
void appendByCopy(QString &log, const QString &piece)
{
    QString grown;
    grown.reserve(log.size() + piece.size());
    grown.append(log);
    grown.append(piece);
    log = grown;
}

void appendLineByCopy(QString &log, const TItemArray &items, qint32 n)
{
    for (qint32 i = 1; i <= n; ++i)
        appendByCopy(log, QStringLiteral(" ") + IntToStr(items[i]));
    appendByCopy(log, QStringLiteral("\r"));
}

// The same sort, reporting its passes to a log that grows by copying.
class TCopyingLog : public TPassSink
{
public:
    void passDone(const TItemArray &items, qint32 n, qint32, qint32) override { appendLineByCopy(text, items, n); }

    QString text;
};

void BM_DirectExchangeCopyingLog(benchmark::State &state)
{
    Window window(int(state.range(0)));
    for (auto _ : state) {
        TItemArray items;
        const qint32 n = LoadArrayFromGrid(window, items);
        TCopyingLog log;
        DirectExchangeSort(items, n, log);
        appendByCopy(log.text, QStringLiteral("\rМассив отсортирован."));
        benchmark::DoNotOptimize(log.text.size());
    }
}

void BM_BinaryInsertionCopyingLog(benchmark::State &state)
{
    Window window(int(state.range(0)));
    for (auto _ : state) {
        TItemArray items;
        const qint32 n = LoadArrayFromGrid(window, items);
        BinaryInsertionSort(items, n);
        QString log;
        appendLineByCopy(log, items, n);
        appendByCopy(log, QStringLiteral("\rМассив отсортирован."));
        benchmark::DoNotOptimize(log.size());
    }
}

BENCHMARK(BM_DirectExchange)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectExchangePlain)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryInsertion)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectExchangeCopyingLog)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryInsertionCopyingLog)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_DirectExchangeCopyingLog/100", "BM_DirectExchange/100"},
                                       {"BM_BinaryInsertionCopyingLog/100", "BM_BinaryInsertion/100"},
                                       {"BM_DirectExchange/5000", "BM_DirectExchangePlain/5000"},
                                   });
}
