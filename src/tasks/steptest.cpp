/*
 * Builds the results of a step window's test from a TStepLesson. StepTestWorkName makes the work's
 * title, and MakeStepTestResult fills a TWorkResult that ResultsFileBytes can write and the
 * results reader accepts back.
 */
#include "steptest.h"

#include "platform/intconv.h"
#include "tasks/resultsfile.h"

#include <QStringList>

#include <algorithm>

QString StepTestWorkName(const TStepLesson &lesson)
{
    // Any method other than direct exchange is named binary insertion, and any level other than
    // whole is named by comparisons.
    const QString method = lesson.method() == TStepMethod::DirectExchange ? QStringLiteral("Прямой обмен")
                                                                          : QStringLiteral("Двоичное включение");
    const QString level =
        lesson.level() == TStepLevel::Whole ? QStringLiteral("весь шаг") : QStringLiteral("по сравнениям");
    const std::vector<qint32> &row = lesson.givenRow();
    QStringList values;
    for (std::size_t i = 0; i < std::min(row.size(), std::size_t(kMostNamedValues)); ++i)
        values << IntToStr(row[i]);
    QString named = values.join(QLatin1Char(' '));
    // A row of 30 values becomes "n = 30, " followed by its first 12 values and "…".
    if (row.size() > std::size_t(kMostNamedValues))
        named = QStringLiteral("n = %1, %2 …").arg(row.size()).arg(named);
    return QStringLiteral("%1, %2, %3").arg(method, level, named);
}

TWorkResult MakeStepTestResult(const TStepLesson &lesson, const QString &pupil, const QString &className,
                               const QDateTime &finished, qint64 seconds)
{
    TWorkResult result;
    result.pupil = pupil;
    result.className = className;
    // Dropping the milliseconds makes the result equal to what the results file keeps.
    result.finished = finished.addMSecs(-finished.time().msec());
    result.work = StepTestWorkName(lesson);
    result.variant = 0;
    for (const TStepOutcome &step : lesson.outcomes()) {
        result.tasks.push_back({step.question, step.rightAnswer, step.answer, step.right, WrongRuleName(step.rule)});
        result.right += step.right ? 1 : 0;
    }
    // With right counted from the steps and seconds clamped to the reader's range, readResults
    // accepts the saved file.
    result.seconds = std::clamp<qint64>(seconds, 0, kMostWorkSeconds);
    return result;
}
