#pragma once

#include <QString>

#include <array>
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

// A stretch of a line whose characters all look alike: bold or not,
// underlined or not.
struct TMarkRun
{
    int start = 0;
    int end = 0; // past the last character
    bool bold = false;
    bool underlined = false;
};

// The line's first `length` characters cut into runs wherever bold or
// underline starts or ends: in order, side by side, covering them all. The
// view draws from them and assistive technology hears them as attributes.
std::vector<TMarkRun> MarkRuns(const TLineMarks &marks, int length);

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
