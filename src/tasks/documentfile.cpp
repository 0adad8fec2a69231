/*
 * Reads and writes the program's JSON documents. ReadDocumentFile gathers a file's lines up to a
 * size limit; ParseDocument then requires a JSON object whose format field matches the kind and
 * whose version this program reads, and classes each failure as unreadable, damaged, foreign or
 * newer. TFieldReader reads typed fields and keeps only the first fault, so a caller can read many
 * fields and test failed() once, since every read after a fault returns a default. DocumentBytes
 * stamps format and version on the way out. SafeFileName builds a file name fit for Linux and FAT
 * memory sticks and no longer than 255 UTF-8 bytes.
 */
#include "documentfile.h"

#include "platform/textfile.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString kFormatKey = QStringLiteral("format");
const QString kVersionKey = QStringLiteral("version");

// A failed read carries an empty object.
TDocumentRead failure(TDocumentFault fault, const QString &text)
{
    return {{fault, text}, {}};
}

TDocumentRead damaged(const QString &why)
{
    return failure(TDocumentFault::Damaged, QStringLiteral("файл повреждён: ") + why);
}

// The whole text of a file, by the reader's lines: a line feed is all that
// the reader leaves out of them, and to JSON it is white space, as it
// cannot stand inside a string.
std::optional<TDocumentRead> readBytes(const QString &path, const std::atomic<bool> *cancelled, QByteArray &bytes)
{
    // Returns nothing once the whole file is in bytes; otherwise the failure to hand back as it
    // stands.
    TTextFile file;
    file.setCancelFlag(cancelled);
    if (file.open(path) != TextFileOk)
        return failure(TDocumentFault::Unreadable, QStringLiteral("файл не открывается"));
    for (;;) {
        std::optional<TFirstLine> line;
        // The limit is the remaining budget plus one byte, so a line too long for it either comes
        // back cut or pushes the total past kMostDocumentBytes; both are caught below.
        if (file.readLine(line, kMostDocumentBytes - bytes.size() + 1) != TextFileOk)
            return failure(TDocumentFault::Unreadable, QStringLiteral("файл не читается"));
        // No line means the end of the file.
        if (!line)
            return std::nullopt;
        bytes += line->bytes;
        bytes += '\n';
        // The added line feeds count toward the limit too. The message gives the limit in whole
        // megabytes.
        if (line->cut || bytes.size() > kMostDocumentBytes)
            return damaged(QStringLiteral("он больше %1 МБ").arg(kMostDocumentBytes / (1024 * 1024)));
    }
}

// What a name for Linux cannot hold, or should not: '/' would reach
// another folder; control characters, NUL among them, are refused or
// unreadable; a lone surrogate has no UTF-8. Results travel on memory
// sticks, whose FAT file system also refuses : * ? " < > | and '\\'.
QString safeNamePart(QString text)
{
    static const QString kRefusedOnSticks = QStringLiteral(":*?\"<>|");
    // No name part is longer than a whole name may be.
    text.truncate(255);
    // Slashes become hyphens; control and format characters, and the characters FAT refuses,
    // become spaces.
    for (QChar &c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('-');
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                 || kRefusedOnSticks.contains(c))
            c = QLatin1Char(' ');
    }
    // The round trip through UTF-8 replaces whatever has no UTF-8 form. simplified() then
    // collapses runs of white space and trims both ends.
    text = QString::fromUtf8(text.toUtf8()).simplified();
    // A leading dot hides the file; "." and ".." name folders.
    qsizetype start = 0;
    // Leading dots and spaces go: "..x" becomes "x", and ".." becomes empty, which SafeFileName
    // drops.
    while (start < text.size() && (text[start] == QLatin1Char('.') || text[start].isSpace()))
        ++start;
    return text.mid(start);
}

// The 255-byte name limit counts UTF-8 bytes, not QChars.
qsizetype utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

// The checks run in order: empty text or invalid JSON means damaged; valid JSON of another format
// means foreign; a missing or bad version means damaged; a version newer than the kind reads means
// newer. An equal or older version is accepted.
TDocumentRead ParseDocument(const QByteArray &bytes, const TDocumentKind &kind)
{
    if (bytes.trimmed().isEmpty())
        return damaged(QStringLiteral("он пуст"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return damaged(QStringLiteral("это не документ JSON"));
    // A missing format field does not equal the kind's format, so such a file counts as foreign.
    if (!document.isObject() || document.object().value(kFormatKey) != kind.format)
        return failure(TDocumentFault::Foreign, kind.foreignText);
    const QJsonObject object = document.object();
    TFieldReader fields;
    const qint64 version = fields.integer(object, kVersionKey, 1, std::numeric_limits<qint32>::max());
    if (fields.failed())
        return {fields.problem(), {}};
    if (version > kind.version)
        return failure(TDocumentFault::Newer,
                       QStringLiteral("файл записан более новой версией программы (версия формата %1, эта программа "
                                      "читает версию %2)")
                           .arg(version)
                           .arg(kind.version));
    return {{}, object};
}

TDocumentRead ReadDocumentFile(const QString &path, const TDocumentKind &kind, const std::atomic<bool> *cancelled)
{
    QByteArray bytes;
    if (std::optional<TDocumentRead> failed = readBytes(path, cancelled, bytes))
        return *failed;
    return ParseDocument(bytes, kind);
}

// The object is taken by value, so the caller's copy keeps no format or version. Keys of the same
// name are overwritten.
QByteArray DocumentBytes(QJsonObject object, const TDocumentKind &kind)
{
    object.insert(kFormatKey, kind.format);
    object.insert(kVersionKey, kind.version);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QJsonValue TFieldReader::take(const QJsonObject &object, const QString &key)
{
    // After the first fault nothing more is looked up, so that fault is the one reported.
    if (failed())
        return {};
    const auto found = object.constFind(key);
    if (found == object.constEnd()) {
        m_fault = QStringLiteral("нет поля %1").arg(fieldName(key));
        return {};
    }
    return *found;
}

void TFieldReader::wrongType(const QString &key, const QString &wanted)
{
    m_fault = QStringLiteral("в поле %1 не %2").arg(fieldName(key), wanted);
}

QString TFieldReader::fieldName(const QString &key) const
{
    // The place, when set, follows the key in brackets: key k at place P reads «k» (P).
    const QString name = QStringLiteral("«%1»").arg(key);
    return m_place.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, m_place);
}

QString TFieldReader::string(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = take(object, key);
    if (!failed() && !value.isString())
        wrongType(key, QStringLiteral("текст"));
    return failed() ? QString() : value.toString();
}

bool TFieldReader::boolean(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = take(object, key);
    if (!failed() && !value.isBool())
        wrongType(key, QStringLiteral("true или false"));
    return !failed() && value.toBool();
}

qint64 TFieldReader::integer(const QJsonObject &object, const QString &key, qint64 lowest, qint64 highest)
{
    const QJsonValue value = take(object, key);
    // On every fault this returns lowest, so a caller always gets a value within bounds.
    if (failed())
        return lowest;
    const double number = value.toDouble();
    // A string, a boolean or 2.5 are all refused here as not whole numbers.
    if (!value.isDouble() || std::trunc(number) != number) {
        wrongType(key, QStringLiteral("целое число"));
        return lowest;
    }
    // Compared as doubles: a number past qint64 converts to nothing defined.
    if (number < double(lowest) || number > double(highest)) {
        // For example, 12 against 1..10 is reported as outside 1..10, and 1 is returned. Seventeen
        // significant digits show large numbers exactly.
        m_fault = QStringLiteral("в поле %1 число %2 вне границ %3..%4")
                      .arg(fieldName(key), QString::number(number, 'g', 17))
                      .arg(lowest)
                      .arg(highest);
        return lowest;
    }
    return qint64(number);
}

QJsonArray TFieldReader::array(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = take(object, key);
    if (!failed() && !value.isArray())
        wrongType(key, QStringLiteral("список"));
    return failed() ? QJsonArray() : value.toArray();
}

QJsonObject TFieldReader::object(const QJsonValue &value, const QString &where)
{
    // `where` names the position of the value, not a key.
    if (!failed() && !value.isObject())
        m_fault = QStringLiteral("%1 не объект JSON").arg(where);
    return failed() ? QJsonObject() : value.toObject();
}

void TFieldReader::fail(const QString &fault)
{
    // Like every other fault, a later one never replaces the first.
    if (!failed())
        m_fault = fault;
}

TDocumentProblem TFieldReader::problem() const
{
    // Nothing failed, so the problem is empty.
    if (!failed())
        return {};
    return {TDocumentFault::Damaged, QStringLiteral("файл повреждён: ") + m_fault};
}

QString SafeFileName(const QStringList &parts, const QString &extension)
{
    static const QString kSeparator = QStringLiteral(" — ");
    constexpr qsizetype kMostBytes = 255;
    QStringList kept;
    // Parts that cleaning leaves empty are dropped, so no separator stands doubled or alone.
    for (const QString &part : parts)
        if (QString safe = safeNamePart(part); !safe.isEmpty())
            kept << safe;
    const auto size = [&] { return utf8Size(kept.join(kSeparator) + extension); };
    // The longest part loses its last character, never half a surrogate
    // pair, until the name fits.
    while (size() > kMostBytes && !kept.isEmpty()) {
        const auto longest = std::max_element(
            kept.begin(), kept.end(), [](const QString &a, const QString &b) { return utf8Size(a) < utf8Size(b); });
        // A low surrogate at the end means a pair, so both halves go together. Trimming keeps a
        // space from meeting the separator, and a part chopped to nothing is removed.
        longest->chop(longest->size() >= 2 && longest->back().isLowSurrogate() ? 2 : 1);
        *longest = longest->trimmed();
        if (longest->isEmpty())
            kept.erase(longest);
    }
    return kept.join(kSeparator) + extension;
}
