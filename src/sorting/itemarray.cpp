#include "itemarray.h"

#include "platform/errors.h"
#include "platform/intconv.h"

qint32 ReadArrayFromGrid(TFormControls &controls, TItemArray &items)
{
    const qint32 n = StrToInt(controls.count.text());
    if (n > MaxCount)
        throw ECommandError(CountLimitMessage());

    controls.row.setColCount(n);
    items = TItemArray(n);
    for (qint32 i = 1; i <= n; ++i)
        items[i] = StrToInt(controls.row.cell(i - 1));
    return n;
}

qint32 LoadArrayFromGrid(TFormControls &controls, TItemArray &items)
{
    const qint32 n = ReadArrayFromGrid(controls, items);
    controls.log.clear();
    return n;
}

void AppendArrayLine(const TItemArray &items, qint32 n, TLogCaption &log)
{
    qsizetype length = 1;
    for (qint32 i = 1; i <= n; ++i)
        length += 1 + IntTextLength(items[i]);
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
