#pragma once

#include "compare/costformulas.h"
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

// A row of n values of that shape, the same for the same seed:
//   Random        values drawn from a range wide enough that equal ones are rare;
//   Sorted        1, 2, ..., n;
//   Reversed      n, n - 1, ..., 1;
//   NearlySorted  1..n with n / 20 pairs of neighbours, no two pairs sharing
//                 a slot, exchanged;
//   ManyEqual     values drawn from 1..kManyEqualValues.
TItemArray MakeShapedRow(TDataShape shape, qint32 n, quint32 seed);
