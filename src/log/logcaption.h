#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

// How one pass line of the log is emphasised on screen. Display only: the
// caption's text, what is copied from it and what is saved never carry it.
struct TLineMarks
{
    // A run of characters, counted from the line's first character.
    struct TSpan
    {
        int start = 0;
        int length = 0;
        friend bool operator==(const TSpan &, const TSpan &) = default;
    };

    int boldLength = 0; // characters from the line's start shown in bold
    std::array<TSpan, 2> underlined{}; // spans of length 0 underline nothing
    friend bool operator==(const TLineMarks &, const TLineMarks &) = default;
};

// The passes of a direct exchange as a record: the row before sorting and
// the slot each pass exchanged with its own. A pass line is the whole array
// after its pass, and every one of them is made from this record when it is
// read, so that a sort of thousands of values costs kilobytes, not the
// hundreds of megabytes its text would.
class TPassRecord
{
public:
    TPassRecord() = default;
    // `row` holds slots 1..n in order.
    explicit TPassRecord(std::span<const qint32> row);

    // Pass `passCount() + 1` exchanged its slot with `exchanged`.
    void addPass(qint32 exchanged);

    qint32 size() const { return qint32(m_row.size()); }
    qsizetype passCount() const { return qsizetype(m_exchanged.size()); }
    qint32 value(qint32 index) const { return m_row[std::size_t(index)]; }
    // Slot `pass` exchanged with this slot (1-based, pass <= exchanged).
    qint32 exchanged(qsizetype pass) const { return m_exchanged[std::size_t(pass - 1)]; }

    // Characters of each pass line, which are permutations of the same
    // values: " v1 v2 ... vn".
    qsizetype lineLength() const { return m_lineLength; }

    // Which value of the row stands in each slot after `pass` (0 for the row
    // as it was): order[j] is the row index (0-based) in slot j + 1.
    void orderAfter(qsizetype pass, std::vector<qint32> &order) const;
    // The same order one pass later, from the order after the pass before.
    void advance(qsizetype pass, std::vector<qint32> &order) const;

    QString lineText(const std::vector<qint32> &order) const;
    TLineMarks lineMarks(const std::vector<qint32> &order, qsizetype pass) const;

private:
    // Every this many passes the order is kept whole, so that any line is at
    // most that many exchanges away from a kept one.
    static constexpr qsizetype kCheckpointEvery = 64;

    std::vector<qint32> m_row;
    std::vector<qint32> m_exchanged;
    std::vector<qint32> m_current;
    std::vector<std::vector<qint32>> m_checkpoints;
    qsizetype m_lineLength = 1;
};

// The log area's caption: lines separated by a single carriage return. It is
// the record of what was written: for a direct exchange the record of its
// passes, then any plain text (binary insertion's line, the closing notice).
// Every character, line or range is made from the record on demand. Beside
// it the caption keeps a one-sentence summary; clearing drops both.
class TLogCaption
{
public:
    static constexpr QChar LineBreak = QChar(u'\r');

    void clear();
    void setText(const QString &text)
    {
        clear();
        appendText(text);
    }
    void appendText(QStringView text);

    // Starts a direct exchange's passes in an empty caption, on the row as it
    // was before sorting; its lines come before any text appended later.
    void startPasses(std::span<const qint32> row);
    void addPass(qint32 exchanged);
    const TPassRecord &passes() const { return m_passes; }
    qsizetype passLineCount() const { return m_passes.passCount(); }

    // The text as a whole and in parts. Positions count characters from the
    // start, line breaks included; lines are numbered from 0.
    qsizetype size() const { return passesSize() + m_tail.size(); }
    bool isEmpty() const { return size() == 0; }
    qsizetype lineCount() const { return passLineCount() + qsizetype(m_tailLineStarts.size()); }
    qsizetype lineStart(qsizetype line) const;
    // Without its line break.
    qsizetype lineLength(qsizetype line) const;
    qsizetype lineAt(qsizetype position) const;
    QString line(qsizetype line) const;
    // The marks of a pass line; nothing for a line of text.
    std::optional<TLineMarks> lineMarks(qsizetype line) const;
    QString mid(qsizetype position, qsizetype length) const;
    QString text() const { return mid(0, size()); }

    // Calls write(bytes) with the UTF-8 of each line in turn, the carriage
    // returns turned into `lineEnd`; stops at the first write that returns
    // false and returns false then. No more than a line is held at once.
    template <typename Write>
    bool writeLines(char lineEnd, Write write) const
    {
        QByteArray bytes;
        const qsizetype lines = lineCount();
        for (qsizetype i = 0; i < lines; ++i) {
            utf8Line(i, bytes);
            if (i + 1 < lines)
                bytes.append(lineEnd);
            if (!write(std::as_const(bytes)))
                return false;
        }
        return true;
    }

    const QString &summary() const { return m_summary; }
    void setSummary(const QString &summary)
    {
        m_summary = summary;
        ++m_revision;
    }

    // Changes with every write, so a view redraws only when needed.
    quint64 revision() const { return m_revision; }

private:
    qsizetype passesSize() const { return passLineCount() * (m_passes.lineLength() + 1); }
    void utf8Line(qsizetype line, QByteArray &bytes) const;

    TPassRecord m_passes;
    QString m_tail;
    std::vector<qsizetype> m_tailLineStarts{0}; // in m_tail
    QString m_summary;
    quint64 m_revision = 0;
};
