#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>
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

class TPassLines;

// The passes of a sort as a record: the row before sorting and one slot per
// pass that says where the pass moved a value. A pass line is the whole
// array after its pass, and every one of them is made from this record when
// it is read, so that a sort of thousands of values costs kilobytes, not the
// hundreds of megabytes its text would. The kinds of pass differ only in how
// a pass moves the values and what its line marks.
class TPassRecord
{
public:
    virtual ~TPassRecord() = default;

    // Pass `passCount() + 1` moved a value as `slot` says.
    void addPass(qint32 slot);
    // Forgets the last pass, as if it had never been made.
    void removeLastPass();

    qint32 size() const { return qint32(m_row.size()); }
    qsizetype passCount() const { return qsizetype(m_slots.size()); }
    qint32 value(qint32 index) const { return m_row[std::size_t(index)]; }
    qint32 passSlot(qsizetype pass) const { return m_slots[std::size_t(pass - 1)]; }

    // Characters of each pass line, which are permutations of the same
    // values: " v1 v2 ... vn".
    qsizetype lineLength() const { return m_lineLength; }

    // Which value of the row stands in each slot after `pass` (0 for the row
    // as it was): order[j] is the row index (0-based) in slot j + 1.
    void orderAfter(qsizetype pass, std::vector<qint32> &order) const;
    // The same order one pass later, from the order after the pass before.
    virtual void advance(qsizetype pass, std::vector<qint32> &order) const = 0;
    // The same for the UTF-8 of the lines: moves in `lines` only the values
    // that `pass` moved.
    virtual void advance(qsizetype pass, TPassLines &lines) const = 0;

    QString lineText(const std::vector<qint32> &order) const;
    virtual TLineMarks lineMarks(const std::vector<qint32> &order, qsizetype pass) const = 0;
    // Slots 1 to this are bold in the line of `pass`, spaces included.
    virtual qint32 boldSlots(qsizetype pass) const = 0;

protected:
    TPassRecord() = default;
    // `row` holds slots 1..n in order; the order after every
    // `checkpointEvery` passes is kept whole.
    TPassRecord(std::span<const qint32> row, qsizetype checkpointEvery);
    TPassRecord(const TPassRecord &) = default;
    TPassRecord(TPassRecord &&) = default;
    TPassRecord &operator=(const TPassRecord &) = default;
    TPassRecord &operator=(TPassRecord &&) = default;

    // The order one pass earlier, from the order after `pass`.
    virtual void retreat(qsizetype pass, std::vector<qint32> &order) const = 0;
    // Where the value of `slot` stands in its line, counted on from the
    // start of `fromSlot`'s piece at `from` (slot >= fromSlot).
    TLineMarks::TSpan valueSpan(const std::vector<qint32> &order, qint32 slot, int from = 0, qint32 fromSlot = 1) const;

private:
    // Every this many passes the order is kept whole, so that any line is at
    // most that many passes away from a kept one.
    qsizetype m_checkpointEvery = 64;
    std::vector<qint32> m_row;
    std::vector<qint32> m_slots;
    std::vector<qint32> m_current;
    // Never changed once kept, and shared by the copies of the record: the
    // log view's copy of a 5000-value sort then costs its kilobytes, not the
    // checkpoints' megabytes.
    std::vector<std::shared_ptr<const std::vector<qint32>>> m_checkpoints;
    qsizetype m_lineLength = 1;
};

// The passes of a direct exchange: pass i exchanged slot i with slot
// `exchanged(i)` (i itself when the smallest value already stood there).
class TExchangeRecord : public TPassRecord
{
public:
    TExchangeRecord() = default;
    // A pass exchanges two values, so a line some hundreds of passes from a
    // kept order is made in about the time copying that order takes. Every
    // eighth of the row's passes is kept: 160 KB for 5000 values, which a
    // sort writes into fresh memory, where every 64th pass would be 1.5 MB
    // and a millisecond of the click.
    explicit TExchangeRecord(std::span<const qint32> row)
        : TPassRecord(row, std::max<qsizetype>(64, qsizetype(row.size()) / 8))
    {}

    qint32 exchanged(qsizetype pass) const { return passSlot(pass); }

    void advance(qsizetype pass, std::vector<qint32> &order) const override;
    void advance(qsizetype pass, TPassLines &lines) const override;
    // The settled part bold, the two exchanged values underlined (one when
    // it was exchanged with itself).
    TLineMarks lineMarks(const std::vector<qint32> &order, qsizetype pass) const override;
    qint32 boldSlots(qsizetype pass) const override { return qint32(pass); }

protected:
    void retreat(qsizetype pass, std::vector<qint32> &order) const override { advance(pass, order); }
};

// The steps of a binary insertion: step k took the value of slot k + 1 into
// the sorted slots 1..k, at slot `insertedAt(k)`, the values from there to
// slot k moving one slot up.
class TInsertionRecord : public TPassRecord
{
public:
    TInsertionRecord() = default;
    // A step moves up to the whole row, so orders are kept closer.
    explicit TInsertionRecord(std::span<const qint32> row) : TPassRecord(row, 64) {}

    qint32 insertedAt(qsizetype pass) const { return passSlot(pass); }

    void advance(qsizetype pass, std::vector<qint32> &order) const override;
    void advance(qsizetype pass, TPassLines &lines) const override;
    // The sorted part bold, the inserted value underlined.
    TLineMarks lineMarks(const std::vector<qint32> &order, qsizetype pass) const override;
    qint32 boldSlots(qsizetype pass) const override { return qint32(pass) + 1; }

protected:
    void retreat(qsizetype pass, std::vector<qint32> &order) const override;
};

// A record's pass lines one after another as UTF-8, each followed by a line
// end: every line is made from the one before by moving only the values its
// pass moved (the bytes between them shift as a block), so that all the
// lines of a sort of 5000 values cost about what copying their bytes does.
class TPassLines
{
public:
    // At the row as it was, before the first pass.
    TPassLines(const TPassRecord &record, char lineEnd);

    // On to the line of the next pass.
    void advance() { m_record.advance(++m_pass, *this); }
    qsizetype pass() const { return m_pass; }
    const QByteArray &bytes() const { return m_bytes; }

    // The moves a pass makes: the values of two slots exchanged, or the
    // value of slot `from` taken to slot `to` before it, the values between
    // going one slot up. Slots count from 1.
    void exchange(qint32 first, qint32 second);
    void moveBack(qint32 from, qint32 to);

private:
    // Writes the piece " v" of the row's value `index` at `at`.
    void writePiece(qint32 index, qsizetype at);
    qsizetype pieceLength(qint32 slot) const { return m_starts[std::size_t(slot)] - m_starts[std::size_t(slot - 1)]; }

    const TPassRecord &m_record;
    qsizetype m_pass = 0;
    std::vector<qint32> m_order;
    // Where the piece of each slot starts, and one past the last.
    std::vector<qsizetype> m_starts;
    QByteArray m_bytes;
};
