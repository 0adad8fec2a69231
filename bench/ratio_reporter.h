#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console table, plus the ratio of two runs' times printed after it, so
// a comparison comes out of one run on one machine.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[nameOf(run.run_name)] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const std::string &numerator, const std::string &denominator) const
    {
        const auto n = m_times.find(numerator);
        const auto d = m_times.find(denominator);
        if (n != m_times.end() && d != m_times.end() && d->second > 0)
            std::printf("ratio %s / %s = %.2f\n", numerator.c_str(), denominator.c_str(), n->second / d->second);
    }

private:
    // A benchmark by its function and arguments ("BM_DirectExchange/5000"),
    // without the settings it runs with (iterations, real time), so that a
    // changed setting keeps its ratio.
    static std::string nameOf(const benchmark::BenchmarkName &name)
    {
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    std::map<std::string, double> m_times;
};

// A benchmark program's main: runs the benchmarks the command line selects,
// then prints each ratio of numerator to denominator that both ran, each
// named by its function and arguments.
inline int RunBenchmarksWithRatios(int argc, char **argv,
                                   const std::vector<std::pair<std::string, std::string>> &ratios)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[numerator, denominator] : ratios)
        reporter.printRatio(numerator, denominator);
    benchmark::Shutdown();
    return 0;
}
