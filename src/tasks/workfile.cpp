/*
 * Turns a work's settings into a JSON task document and back. WorkFileBytes writes each field
 * under a fixed key, with kinds and the language as stable names and the seed as decimal text, and
 * wraps the object as a WorkFileDocument. ParseWorkFile and ReadWorkFile first let the document
 * layer check the bytes, then readSettings reads every field through one TFieldReader; its loops
 * and range checks run only while nothing has failed. A read gives either a problem or settings
 * that WorkSettingsProblem accepts, never both. OpenWorkFile and SaveWorkFile put this behind the
 * file dialogs and message boxes.
 */
#include "workfile.h"

#include "platform/countlimit.h"
#include "platform/dialogsave.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <limits>
#include <utility>

namespace {

namespace Key {
// The keys are shared by the writer and the reader; changing one makes files written before
// unreadable.
const QString title = QStringLiteral("title");
const QString kinds = QStringLiteral("kinds");
const QString length = QStringLiteral("length");
const QString variants = QStringLiteral("variants");
const QString seed = QStringLiteral("seed");
const QString row = QStringLiteral("row");
const QString language = QStringLiteral("language");
} // namespace Key

// Names are matched exactly, so "Pascal" with a capital fails; a language missing from this table
// is written with an empty name, which readLanguage then rejects.
constexpr std::array<std::pair<TFragmentLanguage, const char *>, 2> kLanguageNames{{
    {TFragmentLanguage::Pascal, "pascal"},
    {TFragmentLanguage::Python, "python"},
}};

QString languageName(TFragmentLanguage language)
{
    for (const auto &[named, name] : kLanguageNames)
        if (named == language)
            return QLatin1String(name);
    return {};
}

TFragmentLanguage readLanguage(TFieldReader &fields, const QJsonObject &object)
{
    const QString name = fields.string(object, Key::language);
    for (const auto &[language, named] : kLanguageNames)
        if (name == QLatin1String(named))
            return language;
    // The Pascal returned after a failure is only so the caller has a value; readSettings drops
    // the settings once anything has failed.
    fields.fail(QStringLiteral("в поле «%1» не pascal и не python").arg(Key::language));
    return TFragmentLanguage::Pascal;
}

// Both lookups search this table linearly and stop at the first match, so each kind and each name
// must appear once.
constexpr std::array<std::pair<TTaskKind, const char *>, kTaskKindCount> kKindNames{{
    {TTaskKind::ExchangePassRow, "exchange-pass-row"},
    {TTaskKind::ExchangePassValue, "exchange-pass-value"},
    {TTaskKind::InsertionPlace, "insertion-place"},
    {TTaskKind::InsertionProbes, "insertion-probes"},
    {TTaskKind::InsertionComparisons, "insertion-comparisons"},
    {TTaskKind::InsertionMoves, "insertion-moves"},
    {TTaskKind::InsertionStepRow, "insertion-step-row"},
    {TTaskKind::ExamFragment, "exam-fragment"},
}};

// The shortest work is on two values; the longest on as many as the row holds.
constexpr qint32 kShortestWork = 2;

// A seed takes all 64 bits, more than a JSON number keeps exactly: it is
// written as its decimal digits.
quint64 readSeed(TFieldReader &fields, const QJsonObject &object)
{
    const QString text = fields.string(object, Key::seed);
    // A missing or non-text seed has already failed, so its text is not parsed.
    if (fields.failed())
        return 0;
    bool ok = false;
    const quint64 seed = text.toULongLong(&ok, 10);
    // Only plain digits pass: the first-character check rejects text that starts with a space or a
    // sign, whatever toULongLong makes of it, and a value past 18446744073709551615 fails through
    // ok.
    if (!ok || text.isEmpty() || !text.front().isDigit())
        fields.fail(
            QStringLiteral("в поле «%1» не число от 0 до %2").arg(Key::seed).arg(std::numeric_limits<quint64>::max()));
    return seed;
}

TWorkFileRead readSettings(const QJsonObject &object)
{
    TFieldReader fields;
    TWorkSettings settings;
    settings.title = fields.string(object, Key::title);
    const QJsonArray kinds = fields.array(object, Key::kinds);
    // Zero kinds or more than kMostWorkKinds fail before any kind is looked up.
    if (!fields.failed() && (kinds.isEmpty() || kinds.size() > kMostWorkKinds))
        fields.fail(QStringLiteral("в поле «%1» не от 1 до %2 видов заданий").arg(Key::kinds).arg(kMostWorkKinds));
    for (qsizetype i = 0; i < kinds.size() && !fields.failed(); ++i) {
        const std::optional<TTaskKind> kind = TaskKindNamed(kinds.at(i).toString());
        // A non-string entry converts to an empty name, which matches no kind; the loop stops at
        // the first bad entry and names it from 1, so the third is reported as "(3-й)".
        if (!kinds.at(i).isString() || !kind)
            fields.fail(QStringLiteral("в поле «%1» неизвестный вид задания (%2-й)").arg(Key::kinds).arg(i + 1));
        else
            settings.kinds.push_back(*kind);
    }
    settings.length = qint32(fields.integer(object, Key::length, kShortestWork, MaxCount));
    settings.variants = qint32(fields.integer(object, Key::variants, 1, kMostVariants));
    settings.seed = readSeed(fields, object);
    const QJsonArray row = fields.array(object, Key::row);
    // The row may be empty, meaning each variant makes its own array; only its size is bounded
    // here.
    if (!fields.failed() && row.size() > MaxCount)
        fields.fail(QStringLiteral("в поле «%1» больше %2 значений").arg(Key::row).arg(MaxCount));
    for (qsizetype i = 0; i < row.size() && !fields.failed(); ++i) {
        // Each value is wrapped in a one-field object so the reader's integer check can read it
        // over the whole qint32 range, and setPlace names the failing value, such as "значение 4".
        const QJsonObject holder{{Key::row, row.at(i)}};
        fields.setPlace(QStringLiteral("значение %1").arg(i + 1));
        settings.row.push_back(qint32(
            fields.integer(holder, Key::row, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
    }
    // Cleared so that a failure of the language is not reported as belonging to the last row
    // value.
    fields.setPlace({});
    settings.language = readLanguage(fields, object);
    // Fields each in range may still make no work together: a row of one value.
    if (const QString problem = WorkSettingsProblem(settings); !fields.failed() && !problem.isEmpty())
        fields.fail(
            QStringLiteral("по нему не составить работу (%1)").arg(problem.chopped(problem.endsWith('.') ? 1 : 0)));
    // Settings read so far are dropped, so a caller never gets half-read settings.
    if (fields.failed())
        return {fields.problem(), {}};
    return {{}, std::move(settings)};
}

QString workFiles()
{
    // Pairs of description and pattern joined by "|"; the open dialog appends an all-files pair.
    return QStringLiteral("задания (*.json)|*.json");
}

} // namespace

const TDocumentKind &WorkFileDocument()
{
    // Built on the first call and shared by the writer and both readers.
    static const TDocumentKind kind{QStringLiteral("sortdemo-tasks"), 1, QStringLiteral("это не файл заданий")};
    return kind;
}

QString TaskKindName(TTaskKind kind)
{
    for (const auto &[named, name] : kKindNames)
        if (named == kind)
            return QLatin1String(name);
    return {};
}

std::optional<TTaskKind> TaskKindNamed(const QString &name)
{
    for (const auto &[kind, named] : kKindNames)
        if (name == QLatin1String(named))
            return kind;
    return std::nullopt;
}

// The seed goes out as text so that all 64 bits come back through readSeed; qint32 values are
// exact as JSON numbers.
QByteArray WorkFileBytes(const TWorkSettings &settings)
{
    QJsonArray kinds;
    for (TTaskKind kind : settings.kinds)
        kinds.append(TaskKindName(kind));
    QJsonArray row;
    for (qint32 value : settings.row)
        row.append(value);
    const QJsonObject object{{Key::title, settings.title},
                             {Key::kinds, kinds},
                             {Key::length, settings.length},
                             {Key::variants, settings.variants},
                             {Key::seed, QString::number(settings.seed)},
                             {Key::row, row},
                             {Key::language, languageName(settings.language)}};
    return DocumentBytes(object, WorkFileDocument());
}

TWorkFileRead ParseWorkFile(const QByteArray &bytes)
{
    // Both readers end in readSettings and differ only in where the bytes come from.
    const TDocumentRead document = ParseDocument(bytes, WorkFileDocument());
    if (document.problem.failed())
        return {document.problem, {}};
    return readSettings(document.object);
}

TWorkFileRead ReadWorkFile(const QString &path, const std::atomic<bool> *cancelled)
{
    const TDocumentRead document = ReadDocumentFile(path, WorkFileDocument(), cancelled);
    if (document.problem.failed())
        return {document.problem, {}};
    return readSettings(document.object);
}

TFileDialog MakeWorkOpenDialog()
{
    TFileDialog dialog;
    dialog.title = QStringLiteral("Открыть задания...");
    dialog.filter = workFiles() + QStringLiteral("|все файлы (*.*)|*.*");
    dialog.defaultExt = QStringLiteral("json");
    dialog.options |= TFileDialog::ofFileMustExist | TFileDialog::ofPathMustExist;
    return dialog;
}

TFileDialog MakeWorkSaveDialog()
{
    return DocumentSaveDialog(QStringLiteral("Сохранить задания..."), workFiles(), QStringLiteral("json"));
}

std::optional<TOpenedWork> OpenWorkFile(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes)
{
    dialog.filterIndex = 1;
    if (!dialogs.execute(dialog))
        return std::nullopt;
    const QString path = dialog.fileName;
    // A file that fails to read is reported in a box and then gives nullopt, exactly as a
    // cancelled dialog does.
    TWorkFileRead read = ReadWorkFile(path);
    if (read.problem.failed()) {
        boxes.showInformation(QStringLiteral("Невозможно открыть файл заданий %1: %2.").arg(path, read.problem.text));
        return std::nullopt;
    }
    return TOpenedWork{path, std::move(read.settings)};
}

bool SaveWorkFile(const TWorkSettings &settings, TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes)
{
    // The title is offered as the name, "задания" when it is empty; the folder of the dialog's
    // last file is kept.
    const QString name =
        SafeFileName({settings.title.isEmpty() ? QStringLiteral("задания") : settings.title}, QStringLiteral(".json"));
    const QString folder = dialog.fileName.isEmpty() ? QString() : QFileInfo(dialog.fileName).absolutePath();
    dialog.fileName = folder.isEmpty() ? name : QDir(folder).filePath(name);
    const QByteArray bytes = WorkFileBytes(settings);
    return SaveThroughDialog(dialog, dialogs, boxes, QStringLiteral("Задания сохранены!"),
                             [&](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}
