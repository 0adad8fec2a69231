#pragma once

#include <QString>

// The comparison's data shapes and textbook formulas, apart from the sorts:
// the chart's module draws with them and takes nothing else of the program.

// The shapes of data the comparison is drawn for.
enum class TDataShape { Random, Sorted, Reversed, NearlySorted, ManyEqual };

inline constexpr TDataShape kDataShapes[] = {TDataShape::Random, TDataShape::Sorted, TDataShape::Reversed,
                                             TDataShape::NearlySorted, TDataShape::ManyEqual};

// "случайный", "упорядоченный", "обратный", "почти упорядоченный", "много равных".
QString ShapeName(TDataShape shape);

// How many distinct values a row of many equal values draws from.
inline constexpr qint32 kManyEqualValues = 5;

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
