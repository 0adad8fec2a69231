#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"

#include <QIODevice>
#include <QString>

#include <functional>

// Lets the person pick a name in the save dialog and writes the file there
// through the atomic save, so that a failed write leaves an existing file as
// it was; then says in a box that it was saved (`saved`, "Таблица
// сохранена!") or that the file could not be written. write returns false
// when it failed. True once saved; false also when the person cancelled.
// The dialog offers the file type chosen last time, but for every file.
bool SaveThroughDialog(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes, const QString &saved,
                       const std::function<bool(QIODevice &file)> &write);
