/*
 * Seeds the wrapped QRandomGenerator from two clocks, folding the mixed 64 bits into a 32-bit
 * seed, and passes bounded draws on to it.
 */
#include "random.h"

#include <chrono>

void TRandomSource::reseedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const quint64 mixed = quint64(ticks) ^ (quint64(wall) * 0x9E3779B97F4A7C15ULL);
    m_generator.seed(quint32(mixed) ^ quint32(mixed >> 32));
}

quint32 TRandomSource::bounded(quint32 bound)
{
    return m_generator.bounded(bound);
}
