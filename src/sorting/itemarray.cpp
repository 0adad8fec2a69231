/*
 * Turns the form's count field and row cells into a 1-based TItemArray, and writes arrays and
 * notices to the log. The count is converted and checked first, so a bad or too large count fails
 * before anything changes. Loading clears the log only after reading has succeeded.
 */
#include "itemarray.h"

#include "platform/errors.h"
#include "platform/intconv.h"

namespace {

// Rethrows a failed conversion tagged with its field, so the caller can name the count field or
// the failing cell.
qint32 inputToInt(const QString &text, int column)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError &error) {
        throw EInputConvertError(error, column);
    }
}

} // namespace

qint32 ReadArrayFromGrid(TFormControls &controls, TItemArray &items)
{
    const qint32 n = inputToInt(controls.count.text(), EInputConvertError::CountField);
    if (n > MaxCount)
        throw ECommandError(CountLimitMessage());

    controls.row.setColCount(n);
    items = TItemArray(n);
    // The row converted each text as it was written; a text that is no
    // integer is converted again here for its error.
    for (qint32 i = 1; i <= n; ++i) {
        // A cell whose text already converted is used as it is. For any other cell, inputToInt
        // throws with its column, after the row was already resized.
        const std::optional<qint32> value = controls.row.cellValue(i - 1);
        items[i] = value ? *value : inputToInt(controls.row.cell(i - 1), i - 1);
    }
    return n;
}

qint32 LoadArrayFromGrid(TFormControls &controls, TItemArray &items)
{
    const qint32 n = ReadArrayFromGrid(controls, items);
    controls.log.clear();
    controls.sorted.take(controls.count, controls.row, n);
    return n;
}

void AppendArrayLine(const TItemArray &items, qint32 n, TLogCaption &log)
{
    qsizetype length = 1;
    for (qint32 i = 1; i <= n; ++i)
        length += 1 + IntTextLength(items[i]);
    // The buffer starts uninitialized, so length must count exactly what the loop writes; with n
    // of 0 it is 1, the line break alone.
    QString line(length, Qt::Uninitialized);
    QChar *out = line.data();
    for (qint32 i = 1; i <= n; ++i) {
        *out++ = QChar(u' ');
        out = WriteIntText(out, items[i]);
    }
    *out = TLogCaption::LineBreak;
    log.appendText(line);
}

void AppendSortedNotice(TLogCaption &log)
{
    log.appendText(QStringLiteral("\rМассив отсортирован."));
}
