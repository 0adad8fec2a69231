#include "costformulas.h"

#include <cmath>

namespace {

double halfSquare(double n)
{
    return n * (n - 1) / 2;
}

} // namespace

QString ShapeName(TDataShape shape)
{
    switch (shape) {
    case TDataShape::Random:
        return QStringLiteral("случайный");
    case TDataShape::Sorted:
        return QStringLiteral("упорядоченный");
    case TDataShape::Reversed:
        return QStringLiteral("обратный");
    case TDataShape::NearlySorted:
        return QStringLiteral("почти упорядоченный");
    case TDataShape::ManyEqual:
        return QStringLiteral("много равных");
    }
    return {};
}

TCostFormula DirectComparisonsFormula()
{
    return {QStringLiteral("n(n−1)/2"), halfSquare};
}

TCostFormula DirectExchangesFormula()
{
    return {QStringLiteral("n−1"), [](double n) { return n - 1; }};
}

TCostFormula BinaryComparisonsFormula()
{
    return {QStringLiteral("n·log₂n"), [](double n) { return n * std::log2(n); }};
}

TCostFormula BinaryMovesFormula(TDataShape shape)
{
    switch (shape) {
    case TDataShape::Random:
        // Half of all pairs stand out of order, on average.
        return {QStringLiteral("n(n−1)/4"), [](double n) { return halfSquare(n) / 2; }};
    case TDataShape::Sorted:
        return {QStringLiteral("0"), [](double) { return 0.0; }};
    case TDataShape::Reversed:
        return {QStringLiteral("n(n−1)/2"), halfSquare};
    case TDataShape::NearlySorted:
        return {QStringLiteral("⌊n/20⌋"), [](double n) { return std::floor(n / 20); }};
    case TDataShape::ManyEqual:
        // Two values drawn from k differ with chance (k−1)/k, and then half
        // the time stand out of order: for k = 5, 2/5 of all pairs.
        return {QStringLiteral("n(n−1)/5"),
                [](double n) { return halfSquare(n) * (kManyEqualValues - 1) / (2 * kManyEqualValues); }};
    }
    return {};
}
