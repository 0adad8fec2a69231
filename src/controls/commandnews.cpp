/*
 * Builds the short Russian sentences a screen reader hears after a command. Each sentence puts its
 * count through CountedWords, so the noun takes the plural form that agrees with the number. A
 * sort's cost text, when it is not empty, follows its sentence after a single space.
 */
#include "commandnews.h"

QString CountedWords(qint32 count, const QString &one, const QString &few, const QString &many)
{
    // Widened before qAbs, so the lowest qint32 can be negated without overflow.
    const qint64 magnitude = qAbs(qint64(count));
    const qint64 last = magnitude % 10;
    const qint64 lastTwo = magnitude % 100;
    // The 11..14 test comes first: 12 gives many, 22 gives few, 21 gives one, and 111 gives many
    // even though its last digit is 1.
    const QString &words = lastTwo >= 11 && lastTwo <= 14 ? many
                           : last == 1                    ? one
                           : last >= 2 && last <= 4       ? few
                                                          : many;
    // The number printed keeps its own sign; only the choice of word uses the magnitude.
    return QStringLiteral("%1 %2").arg(count).arg(words);
}

namespace {

// A count below one gives a row of one column without a value written.
qint32 valuesIn(qint32 count)
{
    // A count of -3 is reported as "0" with the many form.
    return qMax(count, 0);
}

QString withCost(const QString &sentence, const QString &cost)
{
    // An empty cost adds no trailing space.
    return cost.isEmpty() ? sentence : sentence + QLatin1Char(' ') + cost;
}

} // namespace

QString RandomRowNews(qint32 count)
{
    return QStringLiteral("Ряд: %1.")
        .arg(CountedWords(valuesIn(count), QStringLiteral("случайное значение"), QStringLiteral("случайных значения"),
                          QStringLiteral("случайных значений")));
}

QString EmptyRowNews(qint32 count)
{
    return QStringLiteral("Ряд: %1 для ввода.")
        .arg(CountedWords(valuesIn(count), QStringLiteral("пустая ячейка"), QStringLiteral("пустые ячейки"),
                          QStringLiteral("пустых ячеек")));
}

QString FileRowNews(qint32 count)
{
    return QStringLiteral("Из файла: %1.")
        .arg(CountedWords(valuesIn(count), QStringLiteral("значение"), QStringLiteral("значения"),
                          QStringLiteral("значений")));
}

QString ClearedWindowNews()
{
    return QStringLiteral("Окно очищено.");
}

QString DirectExchangeNews(qint32 passes, const QString &cost)
{
    return withCost(
        QStringLiteral("Отсортировано прямым обменом: %1.")
            .arg(CountedWords(passes, QStringLiteral("проход"), QStringLiteral("прохода"), QStringLiteral("проходов"))),
        cost);
}

QString BinaryInsertionNews(qint32 steps, const QString &cost)
{
    return withCost(
        QStringLiteral("Отсортировано двоичным включением: %1.")
            .arg(CountedWords(steps, QStringLiteral("шаг"), QStringLiteral("шага"), QStringLiteral("шагов"))),
        cost);
}

QString ActionsShownNews()
{
    return QStringLiteral("Действия показаны.");
}
