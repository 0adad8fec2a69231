#pragma once

#include "compare/methodcosts.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Both methods' cost at one n.
struct TSweepPoint
{
    qint32 n = 0;
    TMethodCosts costs;
};

// The sizes a sweep measures: 2, then every `step` up to and with `largest`.
std::vector<qint32> SweepSizes(qint32 largest, qint32 step);

// The cost of both methods against n for one shape of data, measured point
// by point by the program's own sorts. One thread runs it while another
// reads the points measured so far; a run that is cancelled keeps what it
// has, and the next run goes on from there.
class TCostSweep
{
public:
    TCostSweep(TDataShape shape, std::vector<qint32> sizes, quint32 seed);

    TDataShape shape() const { return m_shape; }
    quint32 seed() const { return m_seed; }
    std::size_t total() const { return m_sizes.size(); }
    std::size_t measured() const;
    bool finished() const { return measured() == total(); }

    // Measures the points still missing, in order, checking `cancelled`
    // before each; measuredOne is called after each point. True once every
    // point is measured.
    bool run(const std::atomic<bool> &cancelled, const std::function<void()> &measuredOne = {});

    // The points measured so far from `first` on.
    std::vector<TSweepPoint> pointsFrom(std::size_t first) const;

private:
    const TDataShape m_shape;
    const std::vector<qint32> m_sizes;
    const quint32 m_seed;
    mutable std::mutex m_lock;
    std::vector<TSweepPoint> m_points;
};
