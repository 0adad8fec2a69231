#pragma once

#include "platform/filedialogs.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>

#include <vector>

// Records as spreadsheets read them: UTF-8 behind a byte order mark, by
// which spreadsheets tell UTF-8 from the local code page; `separator`
// between fields; a field with the separator, a quote or a line break in
// quotes, its quotes doubled; CR LF after every record. A text that a
// spreadsheet would take for a formula (=, +, -, @ at its start) gets an
// apostrophe before it: the names in a journal are typed by pupils.
QByteArray CsvText(const std::vector<QStringList> &records, QChar separator);

// The save dialog of a table: a CSV with commas between fields, as
// LibreOffice Calc and most programs read it, or with semicolons, as Excel
// opens a file by a double click where the system's list separator is one
// (Russian settings among them); which one is the file type chosen, and the
// dialog offers it again next time.
TFileDialog CsvSaveDialog(const QString &title);
QChar CsvSeparator(const TFileDialog &dialog);
