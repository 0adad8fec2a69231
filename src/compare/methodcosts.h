#pragma once

#include "sorting/sorts.h"

#include <QString>

#include <vector>

// What both methods cost on one row, counted by the program's own sorts.
struct TMethodCosts
{
    TDirectExchangeCost direct;
    TBinaryInsertionCost binary;
};

// Runs both sorts, each on its own copy of slots 1..n; the row is left as it is.
TMethodCosts MeasureCosts(const TItemArray &row, qint32 n);

// The shapes of data the comparison is drawn for.
enum class TDataShape { Random, Sorted, Reversed, NearlySorted, ManyEqual };

inline constexpr TDataShape kDataShapes[] = {TDataShape::Random, TDataShape::Sorted, TDataShape::Reversed,
                                             TDataShape::NearlySorted, TDataShape::ManyEqual};

// "случайный", "упорядоченный", "обратный", "почти упорядоченный", "много равных".
QString ShapeName(TDataShape shape);

// How many distinct values a row of many equal values draws from.
inline constexpr qint32 kManyEqualValues = 5;

// A row of n values of that shape, the same for the same seed:
//   Random        values drawn from a range wide enough that equal ones are rare;
//   Sorted        1, 2, ..., n;
//   Reversed      n, n - 1, ..., 1;
//   NearlySorted  1..n with n / 20 pairs of neighbours, no two pairs sharing
//                 a slot, exchanged;
//   ManyEqual     values drawn from 1..kManyEqualValues.
TItemArray MakeShapedRow(TDataShape shape, qint32 n, quint32 seed);

// The textbook count beside each measured line: exact where the method
// makes it so, the expected value on random rows otherwise.
struct TCostFormula
{
    QString text; // as written on the board, "n(n−1)/2"
    double (*value)(double n);
};

TCostFormula DirectComparisonsFormula(); // n(n−1)/2, every shape
TCostFormula DirectExchangesFormula(); // n−1, every shape
TCostFormula BinaryComparisonsFormula(); // n·log₂n, about, every shape
TCostFormula BinaryMovesFormula(TDataShape shape);
