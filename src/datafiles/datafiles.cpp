#include "datafiles.h"

#include "platform/intconv.h"
#include "platform/textfile.h"
#include "sorting/itemarray.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// The integers of the first number's line.
struct TLineValues
{
    QList<qint32> values; // the first MaxCount of them
    qsizetype count = 0;  // all of them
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
    TextFileResult check = TextFileOk;
    // The integers of the first number's line, when it holds only integers.
    std::optional<TLineValues> values;
    // That line goes on beyond the part that is kept.
    bool cut = false;
};

// The check and the loading, which may take long: they touch nothing but
// their own result.
void readDataFile(const QString &path, TOpenedData &data, const std::atomic<bool> &cancelled)
{
    std::optional<TFirstLine> line;
    data.check = CheckNumberFile(path, &line, &cancelled);
    if (data.check != TextFileOk || !line)
        return;
    data.values = parseDataLine(*line);
    data.cut = line->cut;
}

enum class TSaveOutcome
{
    Saved,
    Failed,
    Cancelled,
};

// What the save command writes: the row's cells, each after one space, on
// the first line, then the log, one line per log line, and after a sort the
// sentence of its cost as the last line. The log's lines are made from its
// record one at a time, so the whole text is never in memory; after each
// the person may cancel.
TSaveOutcome writeResults(QIODevice &file, const TFormControls &controls, TProgress &progress)
{
    bool cancelled = false;
    qint64 done = 0;
    const auto write = [&](const QByteArray &bytes) {
        if (file.write(bytes) != bytes.size())
            return false;
        cancelled = !progress.advance(++done);
        return !cancelled;
    };
    QString row;
    for (int c = 0; c < controls.row.colCount(); ++c) {
        row += QLatin1Char(' ');
        row += controls.row.cell(c);
    }
    row += QLatin1Char('\n');
    const bool written = write(row.toUtf8()) && controls.log.writeLines('\n', write)
                         && (controls.log.summary().isEmpty()
                             || write((QLatin1Char('\n') + controls.log.summary()).toUtf8()));
    if (written)
        return TSaveOutcome::Saved;
    return cancelled ? TSaveOutcome::Cancelled : TSaveOutcome::Failed;
}

// Looks at the file a save would replace, after following symbolic links,
// and returns false for a target that must be left alone: one that is not a
// regular file (a FIFO without a reader would block the open; a device, even
// /dev/null for root, must not become a file), one without its owner's write
// permission (root could otherwise replace it), or one that cannot be
// examined. Otherwise old receives the file to be replaced, if there is one.
bool inspectTarget(const QString &path, std::optional<struct stat> &old)
{
    old.reset();
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0)
        return false;
    old = info;
    return true;
}

// Gives the new file what the user set on the old one: its group (and, for
// root, its owner), then its permission bits; in that order because a change
// of owner clears the set-user-ID and set-group-ID bits. Only root must keep
// the owner; a user who is not in the file's group cannot keep that group,
// as with any editor that saves by renaming.
bool keepAttributes(int fd, const struct stat &old)
{
    const bool root = ::geteuid() == 0;
    if (::fchown(fd, root ? old.st_uid : uid_t(-1), old.st_gid) != 0 && root)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes the results beside the target and renames them over it only when
// every byte is known written: QSaveFile's commit would not report a failed
// flush of its buffer, and the short file would replace the old one.
// A cancelled save is dropped the same way, before anything is renamed.
TSaveOutcome saveAtomically(const QString &path, const TFormControls &controls, TProgress &progress)
{
    std::optional<struct stat> old;
    if (!inspectTarget(path, old))
        return TSaveOutcome::Failed;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return TSaveOutcome::Failed;
    if (old && !keepAttributes(file.handle(), *old))
        return TSaveOutcome::Failed;
    progress.begin(QStringLiteral("Сохранение результатов в файл ") + QFileInfo(path).fileName(),
                   controls.log.lineCount() + 2);
    const TSaveOutcome written = writeResults(file, controls, progress);
    progress.end();
    if (written != TSaveOutcome::Saved)
        return written;
    const bool committed = file.flush() && ::fsync(file.handle()) == 0 && file.commit();
    return committed ? TSaveOutcome::Saved : TSaveOutcome::Failed;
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

void OpenDataFile(TFormControls &controls, TFileDialog &openDialog, TFileDialogs &dialogs, TMessageBoxes &boxes,
                  TBackgroundWork &work)
{
    openDialog.filterIndex = 1;
    openDialog.options |= TFileDialog::ofPathMustExist | TFileDialog::ofFileMustExist;
    if (!dialogs.execute(openDialog))
        return;

    const QString path = openDialog.fileName;
    // Shared with the reading, which a cancel leaves to run on alone.
    const auto data = std::make_shared<TOpenedData>();
    const bool finished =
        work.run(QStringLiteral("Чтение данных из файла ") + QFileInfo(path).fileName(),
                 [path, data](const std::atomic<bool> &cancelled) { readDataFile(path, *data, cancelled); });
    if (!finished)
        return;
    if (data->check != TextFileOk) {
        boxes.showInformation(QStringLiteral("Невозможно считать данные из файла ") + path);
        return;
    }
    if (!data->values)
        return;
    if (data->values->count > MaxCount) {
        boxes.showInformation(CountLimitMessage());
        return;
    }
    // A line too long to keep whole cannot be loaded.
    if (data->cut)
        return;
    loadRow(controls, data->values->values);
}

void SaveResults(const TFormControls &controls, TFileDialog &saveDialog, TFileDialogs &dialogs, TMessageBoxes &boxes,
                 TProgress &progress)
{
    saveDialog.options |= TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist;
    saveDialog.filterIndex = 3;
    if (!dialogs.execute(saveDialog))
        return;

    const QString path = saveDialog.fileName;
    // A failure at any step leaves an existing file exactly as it was.
    switch (saveAtomically(path, controls, progress)) {
    case TSaveOutcome::Saved:
        break;
    case TSaveOutcome::Cancelled:
        // The person stopped it; the old file is as it was.
        return;
    case TSaveOutcome::Failed:
        boxes.showInformation(QStringLiteral("Невозможно записать результаты в файл ") + path);
        return;
    }
    boxes.showInformation(QStringLiteral("Результаты сохранены!"));
}
