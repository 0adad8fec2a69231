/*
 * Replays a sort's passes from the unsorted row and the slot each pass recorded. addPass and
 * removeLastPass move m_current one pass forward or back and keep a shared copy of it every
 * m_checkpointEvery passes; orderAfter starts from the nearest copy and calls the subclass's
 * advance for the passes after it. lineText and valueSpan turn an order into a line and the places
 * of its values, MarkRuns cuts those places into runs, and TPassLines edits one line's UTF-8 in
 * place through the same advance calls.
 */
#include "passrecord.h"

#include "platform/intconv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <utility>

TPassRecord::TPassRecord(std::span<const qint32> row, qsizetype checkpointEvery)
    : m_checkpointEvery(checkpointEvery), m_row(row.begin(), row.end()), m_current(row.size())
{
    std::iota(m_current.begin(), m_current.end(), 0);
    // Checkpoint 0 is the starting order, each slot holding its own row index, so orderAfter
    // always has a copy to start from.
    m_checkpoints.push_back(std::make_shared<const std::vector<qint32>>(m_current));
    // Each value adds a space and its digits, and the starting 1 and final minus 1 cancel: row {5,
    // -12} gives 6 characters, " 5 -12".
    for (qint32 value : m_row)
        m_lineLength += 1 + IntTextLength(value);
    // The line break is counted with the line in the caption, not here.
    m_lineLength -= 1;
}

void TPassRecord::addPass(qint32 slot)
{
    // The slot goes in first, so passCount is already the new pass and advance can read its slot.
    m_slots.push_back(slot);
    const qsizetype pass = passCount();
    advance(pass, m_current);
    if (pass % m_checkpointEvery != 0)
        return;
    try {
        m_checkpoints.push_back(std::make_shared<const std::vector<qint32>>(m_current));
    } catch (...) {
        // A record without the checkpoint would give wrong lines from here on.
        retreat(pass, m_current);
        m_slots.pop_back();
        throw;
    }
}

void TPassRecord::removeLastPass()
{
    const qsizetype pass = passCount();
    if (pass == 0)
        return;
    if (pass % m_checkpointEvery == 0)
        m_checkpoints.pop_back();
    // retreat reads the pass's slot, so the slot is dropped only after it.
    retreat(pass, m_current);
    m_slots.pop_back();
}

void TPassRecord::orderAfter(qsizetype pass, std::vector<qint32> &order) const
{
    // With checkpoints every 64 passes, pass 130 starts from checkpoint 2, taken after pass 128,
    // and replays passes 129 and 130; the cap keeps the index among the checkpoints kept.
    const qsizetype kept = std::min(pass / m_checkpointEvery, qsizetype(m_checkpoints.size()) - 1);
    order = *m_checkpoints[std::size_t(kept)];
    for (qsizetype p = kept * m_checkpointEvery + 1; p <= pass; ++p)
        advance(p, order);
}

QString TPassRecord::lineText(const std::vector<qint32> &order) const
{
    QString text(m_lineLength, Qt::Uninitialized);
    QChar *out = text.data();
    for (qint32 index : order) {
        *out++ = QChar(u' ');
        out = WriteIntText(out, m_row[std::size_t(index)]);
    }
    return text;
}

// Slot j's value starts after the pieces " v" of the slots before it and its space.
TLineMarks::TSpan TPassRecord::valueSpan(const std::vector<qint32> &order, qint32 slot, int from, qint32 fromSlot) const
{
    const auto valueLength = [&](qint32 j) { return IntTextLength(m_row[std::size_t(order[std::size_t(j - 1)])]); };
    // Slot j's value is order[j - 1]: with pieces " 5" and " -12" in slots 1 and 2, slot 2's value
    // starts at 3 and is 3 long.
    for (qint32 j = fromSlot; j < slot; ++j)
        from += 1 + valueLength(j);
    return {from + 1, valueLength(slot)};
}

void TExchangeRecord::advance(qsizetype pass, std::vector<qint32> &order) const
{
    // Applying the same exchange again undoes it, which is why retreat calls advance.
    std::swap(order[std::size_t(pass - 1)], order[std::size_t(exchanged(pass) - 1)]);
}

void TExchangeRecord::advance(qsizetype pass, TPassLines &lines) const
{
    lines.exchange(qint32(pass), exchanged(pass));
}

TLineMarks TExchangeRecord::lineMarks(const std::vector<qint32> &order, qsizetype pass) const
{
    const qint32 settled = qint32(pass);
    const qint32 other = exchanged(pass);
    TLineMarks marks;
    marks.underlined[0] = valueSpan(order, settled);
    marks.boldLength = marks.underlined[0].start + marks.underlined[0].length;
    if (other != settled)
        marks.underlined[1] = valueSpan(order, other, marks.boldLength, settled + 1);
    return marks;
}

// The value of slot pass + 1 goes to the insertion slot; those from there on
// move one slot up.
void TInsertionRecord::advance(qsizetype pass, std::vector<qint32> &order) const
{
    const auto first = order.begin() + (insertedAt(pass) - 1);
    const auto inserted = order.begin() + pass;
    // With order {a, b, c}, pass 2 inserted at slot 1 gives {c, a, b}; rotating left by one over
    // the same slots undoes it.
    std::rotate(first, inserted, inserted + 1);
}

void TInsertionRecord::advance(qsizetype pass, TPassLines &lines) const
{
    lines.moveBack(qint32(pass) + 1, insertedAt(pass));
}

void TInsertionRecord::retreat(qsizetype pass, std::vector<qint32> &order) const
{
    const auto first = order.begin() + (insertedAt(pass) - 1);
    std::rotate(first, first + 1, order.begin() + pass + 1);
}

TLineMarks TInsertionRecord::lineMarks(const std::vector<qint32> &order, qsizetype pass) const
{
    const qint32 inserted = insertedAt(pass);
    const qint32 sorted = boldSlots(pass);
    TLineMarks marks;
    marks.underlined[0] = valueSpan(order, inserted);
    // Counting resumes at the inserted value's piece, one before its first digit, since the bold
    // part ends at or after it.
    const TLineMarks::TSpan last = valueSpan(order, sorted, marks.underlined[0].start - 1, inserted);
    marks.boldLength = last.start + last.length;
    return marks;
}

std::vector<TMarkRun> MarkRuns(const TLineMarks &marks, int length)
{
    std::vector<int> cuts{0, length};
    const auto cutAt = [&](int at) {
        if (at > 0 && at < length)
            cuts.push_back(at);
    };
    cutAt(marks.boldLength);
    for (const TLineMarks::TSpan &span : marks.underlined) {
        if (span.length > 0) {
            cutAt(span.start);
            cutAt(span.start + span.length);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Length 10, bold 6 and one underline at 2 of length 3 give cuts {0, 2, 5, 6, 10}: runs bold,
    // bold underlined, bold, plain.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<TMarkRun> runs;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        TMarkRun run{cuts[i], cuts[i + 1]};
        run.bold = run.end <= marks.boldLength;
        run.underlined = std::any_of(marks.underlined.begin(), marks.underlined.end(), [&](const auto &span) {
            return span.length > 0 && run.start >= span.start && run.end <= span.start + span.length;
        });
        runs.push_back(run);
    }
    return runs;
}

TPassLines::TPassLines(const TPassRecord &record, char lineEnd)
    : m_record(record), m_order(std::size_t(record.size())), m_starts(std::size_t(record.size()) + 1)
{
    std::iota(m_order.begin(), m_order.end(), 0);
    m_bytes.resize(record.lineLength() + 1);
    qsizetype at = 0;
    for (qint32 slot = 1; slot <= record.size(); ++slot) {
        m_starts[std::size_t(slot - 1)] = at;
        writePiece(m_order[std::size_t(slot - 1)], at);
        at += 1 + IntTextLength(record.value(m_order[std::size_t(slot - 1)]));
    }
    m_starts.back() = at;
    m_bytes[at] = lineEnd;
}

void TPassLines::writePiece(qint32 index, qsizetype at)
{
    // Digits and signs are their own UTF-8.
    std::array<QChar, 11> digits;
    const QChar *end = WriteIntText(digits.data(), m_record.value(index));
    char *out = m_bytes.data() + at;
    *out++ = ' ';
    for (const QChar *c = digits.data(); c != end; ++c)
        *out++ = char(c->unicode());
}

void TPassLines::exchange(qint32 first, qint32 second)
{
    if (first == second)
        return;
    if (first > second)
        std::swap(first, second);
    const qsizetype firstLength = pieceLength(first);
    const qsizetype secondLength = pieceLength(second);
    const qsizetype from = m_starts[std::size_t(first - 1)];
    const qsizetype between = m_starts[std::size_t(second - 1)] - from - firstLength;
    char *data = m_bytes.data();
    // Pieces may differ in length, so the bytes between the two slots shift by the difference, 2
    // right when a 2-byte piece gives way to a 4-byte one; memmove allows the overlap.
    std::memmove(data + from + secondLength, data + from + firstLength, std::size_t(between));
    std::swap(m_order[std::size_t(first - 1)], m_order[std::size_t(second - 1)]);
    writePiece(m_order[std::size_t(first - 1)], from);
    writePiece(m_order[std::size_t(second - 1)], from + secondLength + between);
    for (qint32 slot = first + 1; slot <= second; ++slot)
        m_starts[std::size_t(slot - 1)] += secondLength - firstLength;
}

void TPassLines::moveBack(qint32 from, qint32 to)
{
    if (from == to)
        return;
    const qsizetype movedLength = pieceLength(from);
    const qsizetype start = m_starts[std::size_t(to - 1)];
    char *data = m_bytes.data();
    // The bytes from slot to up to slot from's piece move right by its length; those after it keep
    // their places, since the line keeps its length.
    std::memmove(data + start + movedLength, data + start, std::size_t(m_starts[std::size_t(from - 1)] - start));
    std::rotate(m_order.begin() + (to - 1), m_order.begin() + (from - 1), m_order.begin() + from);
    writePiece(m_order[std::size_t(to - 1)], start);
    // Going down from slot from, each start read at slot - 2 still holds its old value.
    for (qint32 slot = from; slot > to; --slot)
        m_starts[std::size_t(slot - 1)] = m_starts[std::size_t(slot - 2)] + movedLength;
}
