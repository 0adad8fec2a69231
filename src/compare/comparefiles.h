#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"

#include <QIODevice>

#include <functional>

// The comparison's three save dialogs: the table as CSV, the chart as a
// PNG picture or as a PDF page.
TFileDialog MakeCompareTableDialog();
TFileDialog MakeComparePngDialog();
TFileDialog MakeComparePdfDialog();

// Lets the person pick a name in the dialog and writes the file there
// through the atomic save, so that a failed write leaves an existing file as
// it was; then says in a box that `what` was saved ("Таблица сохранена!"),
// or that the file could not be written. write returns false when it failed.
void SaveCompareFile(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes, const QString &saved,
                     const std::function<bool(QIODevice &file)> &write);
