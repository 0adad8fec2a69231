#pragma once

#include "tasks/tasks.h"

#include <QPagedPaintDevice>
#include <QString>

#include <optional>
#include <vector>

// The longest array a worksheet prints: its cells stay on one line of an A4
// page, where a pupil can trace a pass with a pencil. Longer arrays are for
// the screen.
constexpr qint32 kLongestPrintedRow = 12;

// Why the variants cannot go on paper (an array longer than the sheet
// takes), or nothing when they can.
std::optional<QString> WorksheetRefusal(const std::vector<TVariant> &variants);

// A4 upright with margins a printer can reach; set before the print dialog
// too, which starts from it.
void PrepareWorksheetPages(QPagedPaintDevice &device);

// Draws the worksheet of a work on the device, a PDF writer or a printer:
// each variant from a new page (title, "Вариант N", lines for the pupil's
// name and class, each task with its array in cells and room for the
// answer), then the teacher's key with every variant's answers. The text is
// text, in faces with Cyrillic glyphs. Returns false when the device could
// not be painted on.
bool PaintWorksheet(QPagedPaintDevice &device, const QString &title, const std::vector<TVariant> &variants);
