#include "passrecord.h"

#include "platform/intconv.h"

#include <algorithm>
#include <numeric>
#include <utility>

TPassRecord::TPassRecord(std::span<const qint32> row) : m_row(row.begin(), row.end()), m_current(row.size())
{
    std::iota(m_current.begin(), m_current.end(), 0);
    m_checkpoints.push_back(m_current);
    for (qint32 value : m_row)
        m_lineLength += 1 + IntTextLength(value);
    // The line break is counted with the line in the caption, not here.
    m_lineLength -= 1;
}

void TPassRecord::addPass(qint32 exchanged)
{
    const qsizetype pass = passCount() + 1;
    m_exchanged.push_back(exchanged);
    std::swap(m_current[std::size_t(pass - 1)], m_current[std::size_t(exchanged - 1)]);
    if (pass % kCheckpointEvery == 0)
        m_checkpoints.push_back(m_current);
}

void TPassRecord::orderAfter(qsizetype pass, std::vector<qint32> &order) const
{
    const qsizetype kept = std::min(pass / kCheckpointEvery, qsizetype(m_checkpoints.size()) - 1);
    order = m_checkpoints[std::size_t(kept)];
    for (qsizetype p = kept * kCheckpointEvery + 1; p <= pass; ++p)
        advance(p, order);
}

void TPassRecord::advance(qsizetype pass, std::vector<qint32> &order) const
{
    std::swap(order[std::size_t(pass - 1)], order[std::size_t(exchanged(pass) - 1)]);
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

TLineMarks TPassRecord::lineMarks(const std::vector<qint32> &order, qsizetype pass) const
{
    // Slot j's value starts after the pieces " v" of slots 1..j-1 and its space.
    const auto valueStart = [&](qint32 slot, int from, qint32 fromSlot) {
        for (qint32 j = fromSlot; j < slot; ++j)
            from += 1 + IntTextLength(m_row[std::size_t(order[std::size_t(j - 1)])]);
        return from + 1;
    };
    const auto valueLength = [&](qint32 slot) {
        return IntTextLength(m_row[std::size_t(order[std::size_t(slot - 1)])]);
    };

    const qint32 settled = qint32(pass);
    const qint32 other = exchanged(pass);
    TLineMarks marks;
    marks.underlined[0] = {valueStart(settled, 0, 1), valueLength(settled)};
    marks.boldLength = marks.underlined[0].start + marks.underlined[0].length;
    if (other != settled)
        marks.underlined[1] = {valueStart(other, marks.boldLength, settled + 1), valueLength(other)};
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
