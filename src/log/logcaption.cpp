/*
 * Builds the caption's text on demand from the pass lines, replayed from the record in m_passes,
 * and from m_tail, the plain text after them. Pass lines share one length plus a break, so their
 * positions come from arithmetic; tail lines are found through m_tailLineStarts, the offsets in
 * m_tail where each line begins. Every change takes a fresh revision through changed().
 */
#include "logcaption.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Revisions are drawn from one count for all captions, so that a revision
// names one text wherever it is seen.
quint64 nextRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

void TLogCaption::changed()
{
    m_revision = nextRevision();
}

void TLogCaption::clear()
{
    m_passes = TExchangeRecord();
    m_summary.clear();
    clearText();
}

void TLogCaption::clearText()
{
    m_tail.clear();
    m_tail.squeeze();
    m_tailLineStarts.assign(1, 0);
    changed();
}

void TLogCaption::appendText(QStringView text)
{
    const qsizetype base = m_tail.size();
    m_tail.append(text);
    // A line starts just after each break; offsets are in m_tail, so text already there keeps its
    // offsets.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == LineBreak)
            m_tailLineStarts.push_back(base + i + 1);
    changed();
}

void TLogCaption::startPasses(std::span<const qint32> row)
{
    m_passes = TExchangeRecord(row);
    changed();
}

void TLogCaption::startInsertions(std::span<const qint32> row)
{
    m_passes = TInsertionRecord(row);
    changed();
}

const TPassRecord &TLogCaption::passes() const
{
    return std::visit([](const TPassRecord &record) -> const TPassRecord & { return record; }, m_passes);
}

void TLogCaption::addPass(qint32 slot)
{
    std::visit([slot](TPassRecord &record) { record.addPass(slot); }, m_passes);
    changed();
}

void TLogCaption::removeLastPass()
{
    std::visit([](TPassRecord &record) { record.removeLastPass(); }, m_passes);
    changed();
}

qsizetype TLogCaption::lineStart(qsizetype line) const
{
    if (line < passLineCount())
        return line * (passes().lineLength() + 1);
    return passesSize() + m_tailLineStarts[std::size_t(line - passLineCount())];
}

qsizetype TLogCaption::lineLength(qsizetype line) const
{
    if (line < passLineCount())
        return passes().lineLength();
    const qsizetype tailLine = line - passLineCount();
    const qsizetype start = m_tailLineStarts[std::size_t(tailLine)];
    const qsizetype end = std::size_t(tailLine + 1) < m_tailLineStarts.size()
                              ? m_tailLineStarts[std::size_t(tailLine + 1)] - 1
                              : m_tail.size();
    return end - start;
}

qsizetype TLogCaption::lineAt(qsizetype position) const
{
    if (position < passesSize())
        return position / (passes().lineLength() + 1);
    const auto after = std::upper_bound(m_tailLineStarts.begin(), m_tailLineStarts.end(), position - passesSize());
    return passLineCount() + qsizetype(after - m_tailLineStarts.begin()) - 1;
}

QString TLogCaption::line(qsizetype line) const
{
    if (line < passLineCount()) {
        std::vector<qint32> order;
        passes().orderAfter(line + 1, order);
        return passes().lineText(order);
    }
    return m_tail.mid(lineStart(line) - passesSize(), lineLength(line));
}

std::optional<TLineMarks> TLogCaption::lineMarks(qsizetype line) const
{
    if (line >= passLineCount())
        return std::nullopt;
    std::vector<qint32> order;
    passes().orderAfter(line + 1, order);
    return passes().lineMarks(order, line + 1);
}

QString TLogCaption::mid(qsizetype position, qsizetype length) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - position);
    QString text;
    text.reserve(length);
    const qsizetype end = position + length;
    if (position < passesSize()) {
        const qsizetype stride = passes().lineLength() + 1;
        qsizetype line = position / stride;
        std::vector<qint32> order;
        // The order is built from a checkpoint once, then advanced one pass per line, rather than
        // rebuilt for each line of the range.
        passes().orderAfter(line + 1, order);
        while (line < passLineCount() && lineStart(line) < end) {
            const qsizetype start = lineStart(line);
            QString whole = passes().lineText(order);
            whole.append(LineBreak);
            // from and to cut the range out of this line, break included, so a range may start or
            // end inside any line.
            const qsizetype from = std::max(position, start) - start;
            const qsizetype to = std::min(end, start + stride) - start;
            text.append(QStringView(whole).sliced(from, to - from));
            if (++line < passLineCount())
                passes().advance(line + 1, order);
        }
    }
    if (end > passesSize()) {
        const qsizetype from = std::max(position, passesSize()) - passesSize();
        text.append(QStringView(m_tail).sliced(from, end - passesSize() - from));
    }
    return text;
}
