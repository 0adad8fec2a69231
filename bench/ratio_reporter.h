#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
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
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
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
    std::map<std::string, double> m_times;
};
