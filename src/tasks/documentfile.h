#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>

// Why one of the program's JSON documents (a results file, a task file)
// could not be read, each told apart, since each asks something else of the
// teacher: a damaged file is to be made again, a foreign one was picked by
// mistake, a newer one wants a newer program.
enum class TDocumentFault : quint8 {
    None,
    Unreadable, // missing, not a regular file, not permitted, or a read failed
    Damaged, // not JSON, or a field missing, of the wrong type or out of range
    Foreign, // JSON, but not a document of this kind
    Newer, // of this kind, in a version of the format newer than this program reads
};

struct TDocumentProblem
{
    TDocumentFault fault = TDocumentFault::None;
    // In Russian, to follow the file's name: "файл повреждён: нет поля «pupil»".
    QString text;

    bool failed() const { return fault != TDocumentFault::None; }
};

// What a document says it is: "format" names it, "version" is its format's
// version; foreignText is what a file of any other format is told with.
struct TDocumentKind
{
    QString format;
    qint32 version = 1;
    QString foreignText;
};

// No document of ours comes near this size; a larger file is damaged.
constexpr qsizetype kMostDocumentBytes = 16 * 1024 * 1024;

struct TDocumentRead
{
    TDocumentProblem problem;
    QJsonObject object; // the document, when there is no problem
};

// Checks that bytes are a JSON object of the kind and version.
TDocumentRead ParseDocument(const QByteArray &bytes, const TDocumentKind &kind);
// The same for the file at path, read through the text-file reader: only a
// regular file is read, never waiting on a FIFO or a device, and never more
// than kMostDocumentBytes of it. A set cancelled flag fails the read.
TDocumentRead ReadDocumentFile(const QString &path, const TDocumentKind &kind,
                               const std::atomic<bool> *cancelled = nullptr);

// The document with its kind's format and version, as indented JSON.
QByteArray DocumentBytes(QJsonObject object, const TDocumentKind &kind);

// A file name made of parts typed by people (a pupil's name, a work's
// title): joined by " — ", each made safe, so that no part can reach
// another folder or make a name the file system refuses: no '/', no
// control characters, no leading dots, no characters a memory stick's FAT
// refuses, and with the extension at most 255 bytes, the longest part cut
// first. Empty parts are left out.
QString SafeFileName(const QStringList &parts, const QString &extension);

// Takes fields out of a document, checking each one's type and range; the
// first field that is wrong is the document's fault, and the fields asked
// for after it read as empty.
class TFieldReader
{
public:
    QString string(const QJsonObject &object, const QString &key);
    bool boolean(const QJsonObject &object, const QString &key);
    qint64 integer(const QJsonObject &object, const QString &key, qint64 lowest, qint64 highest);
    QJsonArray array(const QJsonObject &object, const QString &key);
    // An element of an array that must be an object; where names the element
    // for the message ("задание 3").
    QJsonObject object(const QJsonValue &value, const QString &where);
    // Where the fields asked for next stand, for the message: "задание 3".
    void setPlace(const QString &where) { m_place = where; }
    // A fault the fields' types cannot show: "счёт не сходится с заданиями".
    void fail(const QString &fault);

    bool failed() const { return !m_fault.isEmpty(); }
    // The problem to report, when there is one.
    TDocumentProblem problem() const;

private:
    // The field's value, or nothing once a field has failed or when it is missing.
    QJsonValue take(const QJsonObject &object, const QString &key);
    void wrongType(const QString &key, const QString &wanted);
    QString fieldName(const QString &key) const;

    QString m_place;
    QString m_fault;
};
