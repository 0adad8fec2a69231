#include "datafiles.h"

#include "platform/atomicsave.h"
#include "platform/countlimit.h"
#include "platform/intconv.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace {

const QString kFilter = QStringLiteral("все файлы (*.*)|*.*|файлы данных (*.dat)|*.dat|текстовые файлы (*.txt)|*.txt");

void loadRow(TFormControls &controls, const QList<qint32> &values)
{
    const qint32 count = qint32(values.size());
    controls.count.setText(IntToStr(count));
    controls.row.setColCount(count);
    controls.row.setLeadingValues(values);
}

// The integers of the first number's line.
struct TLineValues
{
    QList<qint32> values; // the first MaxCount of them
    qsizetype count = 0; // all of them
};

// The integers of a data line split at separators, or nothing when the line
// is empty or holds any other word. The last word of a cut line may go on
// beyond the cut, so it is not looked at.
std::optional<TLineValues> parseDataLine(const TFirstLine &line)
{
    const QByteArray &bytes = line.bytes;
    const qsizetype size = bytes.size();
    TLineValues result;
    // One buffer for every word: a line of millions of words costs no
    // allocation per word.
    QString word;
    qsizetype pos = 0;
    for (;;) {
        while (pos < size && IsWordSeparator(bytes[pos]))
            ++pos;
        const qsizetype start = pos;
        while (pos < size && !IsWordSeparator(bytes[pos]))
            ++pos;
        if (pos == start || (pos == size && line.cut))
            break;
        // Latin-1 maps every byte to one character, so no byte sequence can
        // turn into something the integer syntax accepts.
        word.resize(pos - start);
        QChar *out = word.data();
        for (qsizetype i = start; i < pos; ++i)
            *out++ = QLatin1Char(bytes[i]);
        const std::optional<qint32> value = TryStrToInt(word);
        if (!value)
            return std::nullopt;
        if (result.values.size() < MaxCount)
            result.values << *value;
        ++result.count;
    }
    if (result.count == 0)
        return std::nullopt;
    return result;
}

// What the open command learns from a file, found off the window's thread.
struct TOpenedData
{
    TTextFileResult check = TextFileOk;
    // The integers of the first number's line, when it holds only integers.
    std::optional<TLineValues> values;
    // That line goes on beyond the part that is kept.
    bool cut = false;
};

// The check and the loading, which may take long: they touch nothing but
// their own result.
// A line of a column holds one number with any blanks around it; one much
// longer is no line of a column.
constexpr qsizetype kMaxColumnLine = 4096;

bool isBlank(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), IsWordSeparator);
}

// What a spreadsheet exports: after a first line of one integer, every line
// that is not blank holds one integer too. Then they all become the values;
// at the first line that holds anything else the file is no column, and the
// values stay the first line's. Only the first MaxCount are kept.
TTextFileResult readColumn(TTextFile &file, TLineValues &values)
{
    TLineValues column = values;
    std::optional<TFirstLine> line;
    for (;;) {
        if (const TTextFileResult result = file.readLine(line, kMaxColumnLine); result != TextFileOk)
            return result;
        if (!line)
            break;
        if (line->cut)
            return TextFileOk;
        if (isBlank(line->bytes))
            continue;
        const std::optional<TLineValues> number = parseDataLine(*line);
        if (!number || number->count != 1)
            return TextFileOk;
        if (column.values.size() < MaxCount)
            column.values << number->values.constFirst();
        ++column.count;
    }
    values = std::move(column);
    return TextFileOk;
}

void readDataFile(const QString &path, TOpenedData &data, const std::atomic<bool> &cancelled)
{
    TTextFile file;
    file.setCancelFlag(&cancelled);
    std::optional<TFirstLine> line;
    data.check = CheckNumberFile(file, path, &line);
    if (data.check != TextFileOk || !line)
        return;
    data.values = parseDataLine(*line);
    data.cut = line->cut;
    // A column whose rest cannot be read is not loaded by half.
    if (data.values && data.values->count == 1 && !data.cut)
        data.check = readColumn(file, *data.values);
}

// What the save writes, copied from the controls when it starts: the save
// goes on off the window's thread, and one left behind by a cancel may still
// be writing when the next command changes the controls. A log out of date is
// left out: a log of other data than the row now holds would be read as the
// row's.
struct TSavedResults
{
    QByteArray rowLine;
    std::optional<TLogCaption> log;
};

TSavedResults savedResults(const TFormControls &controls)
{
    QString row;
    for (int c = 0; c < controls.row.colCount(); ++c) {
        row += QLatin1Char(' ');
        row += controls.row.cell(c);
    }
    row += QLatin1Char('\n');
    if (controls.logOutOfDate())
        return {row.toUtf8(), std::nullopt};
    return {row.toUtf8(), controls.log};
}

// The row's cells, each after one space, on the first line, then the log,
// one line per log line, and after a sort the sentence of its cost as the
// last line. The log's lines are made from its record one at a time, so the
// whole text is never in memory; after each the save stops if nobody waits
// for it any more.
bool writeResults(QIODevice &file, const TSavedResults &results, TBackgroundWork::TSteps &steps,
                  const std::atomic<bool> &cancelled)
{
    const auto write = [&](const QByteArray &bytes) {
        if (file.write(bytes) != bytes.size())
            return false;
        steps.done.fetch_add(1, std::memory_order_relaxed);
        return !cancelled.load(std::memory_order_relaxed);
    };
    if (!write(results.rowLine))
        return false;
    if (!results.log)
        return true;
    const TLogCaption &log = *results.log;
    return log.writeLines('\n', write)
           && (log.summary().isEmpty() || write((QLatin1Char('\n') + log.summary()).toUtf8()));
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

bool OpenDataFile(TFormControls &controls, TFileDialog &openDialog, TFileDialogs &dialogs, TMessageBoxes &boxes,
                  TBackgroundWork &work)
{
    openDialog.filterIndex = 1;
    openDialog.options |= TFileDialog::ofPathMustExist | TFileDialog::ofFileMustExist;
    if (!dialogs.execute(openDialog))
        return false;

    const QString path = openDialog.fileName;
    // Shared with the reading, which a cancel leaves to run on alone.
    const auto data = std::make_shared<TOpenedData>();
    const bool finished =
        work.run(QStringLiteral("Чтение данных из файла ") + QFileInfo(path).fileName(),
                 [path, data](const std::atomic<bool> &cancelled) { readDataFile(path, *data, cancelled); });
    if (!finished)
        return false;
    if (data->check != TextFileOk) {
        boxes.showInformation(QStringLiteral("Невозможно считать данные из файла ") + path);
        return false;
    }
    if (!data->values)
        return false;
    if (data->values->count > MaxCount) {
        boxes.showInformation(CountLimitMessage());
        return false;
    }
    // A line too long to keep whole cannot be loaded.
    if (data->cut)
        return false;
    loadRow(controls, data->values->values);
    return true;
}

void SaveResults(const TFormControls &controls, TFileDialog &saveDialog, TFileDialogs &dialogs, TMessageBoxes &boxes,
                 TBackgroundWork &work)
{
    saveDialog.options |= TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist;
    saveDialog.filterIndex = 3;
    if (!dialogs.execute(saveDialog))
        return;

    const QString path = saveDialog.fileName;
    // Shared with the save, which a cancel leaves to run on alone; it then
    // gives up at its next line and leaves an existing file as it was.
    const auto results = std::make_shared<const TSavedResults>(savedResults(controls));
    const auto steps = std::make_shared<TBackgroundWork::TSteps>((results->log ? results->log->lineCount() : 0) + 2);
    const auto report = std::make_shared<TSaveReport>();
    // Every step that touches the file system (the look-up of the target,
    // the temporary file, the writes, the rename) waits off the window's
    // thread: a file system that stops answering must not freeze the window.
    const bool finished = work.run(
        QStringLiteral("Сохранение результатов в файл ") + QFileInfo(path).fileName(),
        [path, results, steps, report](const std::atomic<bool> &cancelled) {
            *report =
                SaveAtomically(path, [&](QIODevice &file) { return writeResults(file, *results, *steps, cancelled); });
        },
        steps);
    // The person stopped it; the old file is as it was.
    if (!finished)
        return;
    boxes.showInformation(report->saved() ? QStringLiteral("Результаты сохранены!")
                                          : QStringLiteral("Невозможно записать результаты в файл ") + path);
}
