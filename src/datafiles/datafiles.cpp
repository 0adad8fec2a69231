#include "datafiles.h"

#include "platform/intconv.h"
#include "platform/textfile.h"
#include "sorting/itemarray.h"

#include <QSaveFile>

namespace {

const QString kFilter = QStringLiteral("все файлы (*.*)|*.*|файлы данных (*.dat)|*.dat|текстовые файлы (*.txt)|*.txt");

void loadRow(TFormControls &controls, const QList<qint32> &values)
{
    QStringList cells;
    cells.reserve(values.size());
    for (qint32 value : values)
        cells << IntToStr(value);
    const qint32 count = qint32(values.size());
    controls.count.setText(IntToStr(count));
    controls.row.setColCount(count);
    controls.row.setLeadingCells(cells);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The integers of a data line split at blanks, or nothing when the line is
// empty or holds any other word.
std::optional<QList<qint32>> parseDataLine(const QByteArray &line)
{
    QList<qint32> values;
    qsizetype pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line.at(pos)))
            ++pos;
        const qsizetype start = pos;
        while (pos < line.size() && !isBlank(line.at(pos)))
            ++pos;
        if (pos == start)
            break;
        // Latin-1 maps every byte to one character, so no byte sequence can
        // turn into something the integer syntax accepts.
        const std::optional<qint32> value = TryStrToInt(QString::fromLatin1(line.mid(start, pos - start)));
        if (!value)
            return std::nullopt;
        values << *value;
    }
    if (values.isEmpty())
        return std::nullopt;
    return values;
}

// What the save command writes: the row's cells, each after one space, on
// the first line, then the log with its carriage returns as line ends, and
// after a sort the sentence of its cost as the last line; UTF-8.
QByteArray resultsFileContents(const TFormControls &controls)
{
    QString text;
    for (int c = 0; c < controls.row.colCount(); ++c) {
        text += QLatin1Char(' ');
        text += controls.row.cell(c);
    }
    text += QLatin1Char('\n');
    QString log = controls.log.text();
    log.replace(TLogCaption::LineBreak, QLatin1Char('\n'));
    text += log;
    if (!controls.log.summary().isEmpty()) {
        text += QLatin1Char('\n');
        text += controls.log.summary();
    }
    return text.toUtf8();
}

} // namespace

TFileDialog MakeOpenDialog1()
{
    TFileDialog dialog;
    dialog.kind = TFileDialog::Kind::Open;
    dialog.title = QStringLiteral("Открыть файл с данными...");
    dialog.filter = kFilter;
    return dialog;
}

TFileDialog MakeSaveDlg1()
{
    TFileDialog dialog;
    dialog.kind = TFileDialog::Kind::Save;
    dialog.title = QStringLiteral("Сохранить результаты в файл...");
    dialog.filter = kFilter;
    dialog.defaultExt = QStringLiteral("txt");
    return dialog;
}

void OpenDataFile(TFormControls &controls, TFileDialog &openDialog, TFileDialogs &dialogs, TMessageBoxes &boxes)
{
    openDialog.filterIndex = 1;
    openDialog.options |= TFileDialog::ofPathMustExist | TFileDialog::ofFileMustExist;
    if (!dialogs.execute(openDialog))
        return;

    const QString path = openDialog.fileName;
    std::optional<QByteArray> line;
    if (CheckNumberFile(path, &line) != TextFileOk) {
        boxes.showInformation(QStringLiteral("Невозможно считать данные из файла ") + path);
        return;
    }
    if (!line)
        return;
    const std::optional<QList<qint32>> values = parseDataLine(*line);
    if (!values)
        return;
    if (values->size() > MaxCount) {
        boxes.showInformation(CountLimitMessage());
        return;
    }
    loadRow(controls, *values);
}

void SaveResults(const TFormControls &controls, TFileDialog &saveDialog, TFileDialogs &dialogs, TMessageBoxes &boxes)
{
    saveDialog.options |= TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist;
    saveDialog.filterIndex = 3;
    if (!dialogs.execute(saveDialog))
        return;

    const QString path = saveDialog.fileName;
    // Written beside the target and renamed over it only when complete: a
    // failure at any step leaves an existing file exactly as it was.
    QSaveFile file(path);
    const QByteArray contents = resultsFileContents(controls);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (!saved) {
        boxes.showInformation(QStringLiteral("Невозможно записать результаты в файл ") + path);
        return;
    }
    boxes.showInformation(QStringLiteral("Результаты сохранены!"));
}
