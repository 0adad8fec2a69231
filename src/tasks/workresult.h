#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// One task of a finished work as the results file keeps it: plain texts, so
// that a file says what was asked whatever version of the program reads it.
struct TTaskResult
{
    QString question; // the task's wording with its array
    QString rightAnswer; // as AnswerText prints it
    QString pupilAnswer; // as typed
    bool right = false;
    QString rule; // the wrong rule named, empty when none
    friend bool operator==(const TTaskResult &, const TTaskResult &) = default;
};

// A finished work: a worksheet variant checked on screen, or the step
// window's test ("Контрольная").
struct TWorkResult
{
    QString pupil;
    QString className; // the pupil's class, "7Б"
    QDateTime finished; // local date and time the work was checked; a results file keeps it to the second
    QString work; // the work's title
    qint32 variant = 0; // the variant's number; 0 for the step window's test
    std::vector<TTaskResult> tasks;
    qint32 right = 0; // the score: right of tasks.size()
    qint64 seconds = 0; // time taken, from the variant opened to the check
    friend bool operator==(const TWorkResult &, const TWorkResult &) = default;
};
