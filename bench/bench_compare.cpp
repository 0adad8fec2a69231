// The comparison's sweep over n up to the count limit for random rows,
// against the two sorts run over the same rows in a plain loop: what the
// sweep adds (its rows drawn, its copies, its lock per point) should stay
// within a fifth of the sorts' own time.
#include "compare/costsweep.h"
#include "platform/countlimit.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

constexpr qint32 kStep = 50;
constexpr quint32 kSeed = 20260;

class TNoPasses : public TPassSink
{
public:
    void passDone(const TItemArray &, qint32, qint32, qint32) override {}
};

void BM_CostSweep(benchmark::State &state)
{
    const std::vector<qint32> sizes = SweepSizes(MaxCount, kStep);
    const std::atomic<bool> never{false};
    for (auto _ : state) {
        TCostSweep sweep(TDataShape::Random, sizes, kSeed);
        sweep.run(never);
        benchmark::DoNotOptimize(sweep.pointsFrom(sizes.size() - 1).front().costs.binary.moves);
    }
}

// The same rows, drawn before the clock starts, sorted by both methods.
void BM_PlainSorts(benchmark::State &state)
{
    const std::vector<qint32> sizes = SweepSizes(MaxCount, kStep);
    std::vector<TItemArray> rows;
    for (const qint32 n : sizes)
        rows.push_back(MakeShapedRow(TDataShape::Random, n, kSeed + quint32(n)));
    TNoPasses nobody;
    for (auto _ : state) {
        qint64 total = 0;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            TItemArray direct = rows[k];
            total += DirectExchangeSort(direct, sizes[k], nobody).comparisons;
            TItemArray binary = rows[k];
            total += BinaryInsertionSort(binary, sizes[k]).moves;
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_CostSweep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSorts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_CostSweep", "BM_PlainSorts"}});
}
