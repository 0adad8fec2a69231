#include "methodcosts.h"

#include <random>
#include <utility>

namespace {

// Direct exchange's passes are reported to nobody here.
class TNoPasses : public TPassSink
{
public:
    void passDone(const TItemArray &, qint32, qint32, qint32) override {}
};

// The engine is named, not left to the library, so that a seed gives the
// same row on every machine.
using TShapeEngine = std::mt19937;

// Uniform in 0..bound-1 by rejection, which the standard distributions do
// not promise to do alike across libraries.
quint32 drawBelow(TShapeEngine &engine, quint32 bound)
{
    const quint32 limit = quint32(TShapeEngine::max() - (TShapeEngine::max() % bound + 1) % bound);
    quint32 value;
    do
        value = quint32(engine());
    while (value > limit);
    return value % bound;
}

TItemArray ascending(qint32 n)
{
    TItemArray row(n);
    for (qint32 i = 1; i <= n; ++i)
        row[i] = i;
    return row;
}

void exchangeSomeNeighbours(TItemArray &row, qint32 n, TShapeEngine &engine)
{
    // Pairs (1, 2), (3, 4), ...: n / 20 of them picked without repeats, so
    // that each pair adds exactly one value out of order.
    std::vector<qint32> pairs(std::size_t(n / 2));
    for (std::size_t k = 0; k < pairs.size(); ++k)
        pairs[k] = qint32(2 * k + 1);
    const std::size_t picked = std::size_t(n / 20);
    for (std::size_t k = 0; k < picked; ++k) {
        std::swap(pairs[k], pairs[k + drawBelow(engine, quint32(pairs.size() - k))]);
        std::swap(row[pairs[k]], row[pairs[k] + 1]);
    }
}

} // namespace

TMethodCosts MeasureCosts(const TItemArray &row, qint32 n)
{
    TMethodCosts costs;
    TItemArray direct = row;
    TNoPasses nobody;
    costs.direct = DirectExchangeSort(direct, n, nobody);
    TItemArray binary = row;
    costs.binary = BinaryInsertionSort(binary, n);
    return costs;
}

TItemArray MakeShapedRow(TDataShape shape, qint32 n, quint32 seed)
{
    TShapeEngine engine(seed);
    TItemArray row = ascending(n);
    switch (shape) {
    case TDataShape::Random:
        for (qint32 i = 1; i <= n; ++i)
            row[i] = qint32(drawBelow(engine, 1'000'000'000));
        break;
    case TDataShape::Sorted:
        break;
    case TDataShape::Reversed:
        for (qint32 i = 1; i <= n; ++i)
            row[i] = n + 1 - i;
        break;
    case TDataShape::NearlySorted:
        exchangeSomeNeighbours(row, n, engine);
        break;
    case TDataShape::ManyEqual:
        for (qint32 i = 1; i <= n; ++i)
            row[i] = 1 + qint32(drawBelow(engine, kManyEqualValues));
        break;
    }
    return row;
}
