#pragma once

#include <QChar>
#include <QtGlobal>

#include <array>

// The advances of the characters a whole number is written with, so that the
// width of a row of thousands of values is added up from its digits rather
// than laid out value by value. `Advance` is int for QFontMetrics, qreal for
// QFontMetricsF.
template <typename Advance>
struct TNumberAdvances
{
    Advance minus{};
    std::array<Advance, 10> digits{};

    template <typename Metrics>
    static TNumberAdvances of(const Metrics &metrics)
    {
        TNumberAdvances advances;
        advances.minus = metrics.horizontalAdvance(QLatin1Char('-'));
        for (int d = 0; d < 10; ++d)
            advances.digits[std::size_t(d)] = metrics.horizontalAdvance(QLatin1Char(char('0' + d)));
        return advances;
    }

    // The width of `value` as IntToStr writes it.
    Advance widthOf(qint32 value) const
    {
        quint32 magnitude = value < 0 ? 0u - static_cast<quint32>(value) : static_cast<quint32>(value);
        Advance width = value < 0 ? minus : Advance{};
        do {
            width += digits[magnitude % 10];
            magnitude /= 10;
        } while (magnitude != 0);
        return width;
    }
};
