#pragma once

#include "controls/controls.h"

#include <QStringList>

// The window's three controls without the window, for the commands' tests.
struct TTestControls : TFormControls
{

    // Count text, row and log as a user would have left them.
    void fill(const QString &countText, const QStringList &cells, const QString &logText)
    {
        count.setText(countText);
        row.setColCount(qint32(cells.size()));
        row.setLeadingCells(cells);
        log.setText(logText);
    }

    QStringList shownCells() const
    {
        QStringList cells;
        for (int c = 0; c < row.colCount(); ++c)
            cells << row.cell(c);
        return cells;
    }
};
