#include "prediction.h"

#include "platform/errors.h"

#include <algorithm>
#include <cmath>

namespace {

// Twelve digits hold every count of a row within the count limit and cannot
// overflow.
constexpr qsizetype kMostDigits = 12;

} // namespace

std::optional<qint64> ReadPrediction(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    const bool allDigits = std::all_of(digits.begin(), digits.end(),
                                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!allDigits || digits.size() > kMostDigits)
        throw ECommandError(QStringLiteral("Прогноз — целое неотрицательное число, а не «%1»").arg(text));
    return digits.toLongLong();
}

QString PredictionVerdict(std::optional<qint64> predicted, qint64 measured)
{
    if (!predicted)
        return QStringLiteral("Прогноза не было");
    if (*predicted == measured)
        return QStringLiteral("Прогноз %1 — точен").arg(*predicted);
    const qint64 off = *predicted > measured ? *predicted - measured : measured - *predicted;
    QString verdict = QStringLiteral("Прогноз %1 — %2 на %3")
                          .arg(*predicted)
                          .arg(*predicted > measured ? QStringLiteral("больше") : QStringLiteral("меньше"))
                          .arg(off);
    // Off a count of none, no share of it can be told.
    if (measured > 0)
        verdict += QStringLiteral(" (%1 %)").arg(std::llround(100.0 * double(off) / double(measured)));
    return verdict;
}
