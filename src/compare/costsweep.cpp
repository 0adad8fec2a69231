#include "costsweep.h"

std::vector<qint32> SweepSizes(qint32 largest, qint32 step)
{
    std::vector<qint32> sizes;
    if (largest < 2)
        return sizes;
    sizes.push_back(2);
    for (qint32 n = step; n <= largest; n += step)
        if (n > 2)
            sizes.push_back(n);
    if (sizes.back() != largest)
        sizes.push_back(largest);
    return sizes;
}

TCostSweep::TCostSweep(TDataShape shape, std::vector<qint32> sizes, quint32 seed)
    : m_shape(shape), m_sizes(std::move(sizes)), m_seed(seed)
{
    m_points.reserve(m_sizes.size());
}

std::size_t TCostSweep::measured() const
{
    const std::lock_guard guard(m_lock);
    return m_points.size();
}

bool TCostSweep::run(const std::atomic<bool> &cancelled, const std::function<void()> &measuredOne)
{
    // Only this thread adds points, so the count read here stays true while
    // the sorts run unlocked.
    for (std::size_t next = measured(); next < m_sizes.size(); ++next) {
        if (cancelled.load(std::memory_order_relaxed))
            return false;
        const qint32 n = m_sizes[next];
        // Each n gets its own row, drawn from a seed of its own, so a
        // resumed sweep draws exactly what an uninterrupted one would.
        const TItemArray row = MakeShapedRow(m_shape, n, m_seed + quint32(n));
        const TSweepPoint point{n, MeasureCosts(row, n)};
        {
            const std::lock_guard guard(m_lock);
            m_points.push_back(point);
        }
        if (measuredOne)
            measuredOne();
    }
    return true;
}

std::vector<TSweepPoint> TCostSweep::pointsFrom(std::size_t first) const
{
    const std::lock_guard guard(m_lock);
    if (first >= m_points.size())
        return {};
    return {m_points.begin() + std::ptrdiff_t(first), m_points.end()};
}
