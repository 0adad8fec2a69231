// A class's work made at once: 40 variants of every task kind on arrays of
// 5000 (and of 12, as on paper), beside its floor, the two sorts run once
// on each variant's array, which every answer needs at least.
#include "ratio_reporter.h"
#include "sorting/sorts.h"
#include "tasks/tasks.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Every task kind, the most variants and a fixed seed, so both benchmarks build the same class's
// work for a given length.
TWorkSettings ClassWork(qint32 length)
{
    TWorkSettings settings;
    settings.title = QStringLiteral("Сортировка");
    for (std::size_t kind = 0; kind < kTaskKindCount; ++kind)
        settings.kinds.push_back(TTaskKind(kind));
    settings.length = length;
    settings.variants = kMostVariants;
    settings.seed = 20261217;
    return settings;
}

// Takes each pass and keeps nothing, so the direct exchange runs without building any record of
// its passes.
class TNoPasses : public TPassSink
{
public:
    void passDone(const TItemArray &, qint32, qint32, qint32) override {}
};

void BM_MakeVariants(benchmark::State &state)
{
    const TWorkSettings settings = ClassWork(qint32(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeVariants(settings).data());
}

// The rows are drawn before the clock starts, one per variant, from its first task only.
void BM_VariantSorts(benchmark::State &state)
{
    std::vector<std::vector<qint32>> rows;
    for (const TVariant &variant : MakeVariants(ClassWork(qint32(state.range(0)))))
        rows.push_back(variant.tasks.front().row);
    TNoPasses nobody;
    for (auto _ : state) {
        for (const std::vector<qint32> &row : rows) {
            const qint32 n = qint32(row.size());
            // Both arrays are built anew on every iteration, so each sort starts from the
            // variant's own order.
            TItemArray direct(n);
            TItemArray inserted(n);
            // Slots run from 1 to n, while the row counts from 0: with n = 12, slots 1 to 12 take
            // row[0] to row[11].
            for (qint32 slot = 1; slot <= n; ++slot)
                direct[slot] = inserted[slot] = row[std::size_t(slot - 1)];
            benchmark::DoNotOptimize(DirectExchangeSort(direct, n, nobody).comparisons);
            benchmark::DoNotOptimize(BinaryInsertionSort(inserted, n).moves);
        }
    }
}

} // namespace

BENCHMARK(BM_MakeVariants)
    ->Arg(12)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VariantSorts)
    ->Arg(12)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Each ratio sets making the variants against its floor at the same length.
int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(
        argc, argv, {{"BM_MakeVariants/5000", "BM_VariantSorts/5000"}, {"BM_MakeVariants/12", "BM_VariantSorts/12"}});
}
