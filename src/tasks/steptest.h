#pragma once

#include "sorting/steplesson.h"
#include "tasks/workresult.h"

#include <QDateTime>
#include <QString>

// The work a step window's test is saved as: named by the method, the level
// and the row ("Прямой обмен, весь шаг, 3 0 4 6 5"), variant 0, one task
// for each step with its question, its right answer, the pupil's answer
// and the rule named. For a test that has reached its end; finished is
// kept to the second, as the results file keeps it.
TWorkResult MakeStepTestResult(const TStepLesson &lesson, const QString &pupil, const QString &className,
                               const QDateTime &finished, qint64 seconds);

// The work's name alone: rows of up to kMostNamedValues values are named
// whole, longer ones by their length and first values
// ("n = 30, 3 0 4 6 5 1 8 2 9 7 12 -1 …").
constexpr qint32 kMostNamedValues = 12;
QString StepTestWorkName(const TStepLesson &lesson);
