#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "tasks/documentfile.h"
#include "tasks/tasks.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

// A task file: the teacher's settings of a work as a small JSON document,
// from which a pupil's program makes the same variants. The variants
// themselves are not kept: the same settings always make them again.
const TDocumentKind &WorkFileDocument();

// Kinds of tasks a work may list, at most.
constexpr qsizetype kMostWorkKinds = 100;

QByteArray WorkFileBytes(const TWorkSettings &settings);

struct TWorkFileRead
{
    TDocumentProblem problem;
    TWorkSettings settings; // when there is no problem
};

TWorkFileRead ParseWorkFile(const QByteArray &bytes);
// Through the text-file reader's limits (ReadDocumentFile).
TWorkFileRead ReadWorkFile(const QString &path, const std::atomic<bool> *cancelled = nullptr);

// The name a task kind has in the file ("exchange-pass-row"), which stays
// whatever the enumeration's order becomes.
QString TaskKindName(TTaskKind kind);
std::optional<TTaskKind> TaskKindNamed(const QString &name);

// The open and save dialogs of task files; the save asks before replacing.
TFileDialog MakeWorkOpenDialog();
TFileDialog MakeWorkSaveDialog();

// A task file opened: where it is (results are offered beside it) and what it holds.
struct TOpenedWork
{
    QString path;
    TWorkSettings settings;
};

// Lets the person pick a task file and reads it; one that cannot be read
// is said so in a box, with why, and gives nothing, as a cancel does.
std::optional<TOpenedWork> OpenWorkFile(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes);
// Offers the work's title as the name and saves the settings there
// through the atomic save; says in a box how it went. True once saved.
bool SaveWorkFile(const TWorkSettings &settings, TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes);
