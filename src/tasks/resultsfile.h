#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "tasks/documentfile.h"
#include "tasks/workresult.h"

#include <QByteArray>
#include <QString>

#include <atomic>

// A results file: one finished work as a small JSON document a teacher
// collects. It is a plain text file, which anyone can edit; the reader
// checks that it is whole and consistent, not who wrote it.
const TDocumentKind &ResultsDocument();

// The longest time a work is taken to have lasted, in seconds: a year.
constexpr qint64 kMostWorkSeconds = qint64(366) * 24 * 60 * 60;

QByteArray ResultsFileBytes(const TWorkResult &result);

struct TResultsRead
{
    TDocumentProblem problem;
    TWorkResult result; // when there is no problem
};

TResultsRead ParseResultsFile(const QByteArray &bytes);
// Through the text-file reader's limits (ReadDocumentFile).
TResultsRead ReadResultsFile(const QString &path, const std::atomic<bool> *cancelled = nullptr);

// The name the save dialog offers: "Иванова Мария — Прямой обмен —
// 2026-12-17.json". The pupil's name and the work's come from outside, so
// they cannot reach another folder or make a name Linux refuses: no '/',
// no control characters, no leading dots, at most 255 bytes.
QString SuggestedResultsName(const TWorkResult &result);

// The save dialog of results files; it asks before replacing a file.
TFileDialog MakeResultsDialog();

// Offers the suggested name in the folder of taskFile (the task file the
// work came from), or where the dialog was last, and saves the result
// there through the atomic save; then says in a box that it was saved, or
// that the file could not be written. True once saved.
bool SaveResultsFile(const TWorkResult &result, const QString &taskFile, TFileDialog &dialog, TFileDialogs &dialogs,
                     TMessageBoxes &boxes);
