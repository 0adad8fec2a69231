/*
 * The window's row commands: both fills pass the count field through CheckCountText and stop at
 * once when it is refused, then resize the row and write its leading cells, while clearing needs
 * no check.
 */
#include "fillcommands.h"

#include "countcheck.h"

#include <QStringList>

#include <vector>

std::optional<qint32> FillRowByHand(TFormControls &controls, TMessageBoxes &boxes, TCountFocus &focus)
{
    const std::optional<qint32> n = CheckCountText(controls.count, boxes, focus);
    if (!n)
        return std::nullopt;
    controls.row.setColCount(*n);
    // A count of 0, which "00" passes, writes no cells.
    if (*n >= 1)
        controls.row.setLeadingCells(QStringList(*n, QString()));
    return n;
}

std::optional<qint32> FillRowRandomly(TFormControls &controls, TMessageBoxes &boxes, TCountFocus &focus,
                                      TRandomSource &random)
{
    const std::optional<qint32> n = CheckCountText(controls.count, boxes, focus);
    if (!n)
        return std::nullopt;
    controls.row.setColCount(*n);
    random.reseedFromClock();
    // A negative count that passed the check draws nothing, rather than sizing the vector from it.
    std::vector<qint32> values(std::size_t(std::max<qint32>(0, *n)));
    for (qint32 &value : values)
        value = qint32(random.bounded(100)) - 40;
    controls.row.setLeadingValues(values);
    return n;
}

void ClearWindow(TFormControls &controls)
{
    controls.clearLog();
    controls.count.setText(QString());
    controls.row.setColCount(1);
    controls.row.setCell(0, QStringLiteral(" "));
}
