#include "logrows.h"

#include "platform/intconv.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

TLogRows::TAdvances TLogRows::advancesOf(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(QLatin1Char(' ')), TNumberAdvances<qreal>::of(metrics)};
}

void TLogRows::setFont(const QFont &font)
{
    m_font = font;
    m_bold = font;
    m_bold.setWeight(QFont::Bold);
    m_regular = advancesOf(m_font);
    m_averageChar = std::max<qreal>(1, QFontMetricsF(m_font).averageCharWidth());
    m_rowHeight = std::max(1, QFontMetrics(m_font).lineSpacing());
    m_heavy.reset();
    m_valueWidth.clear();
    m_boldValueWidth.clear();
    m_valueLength.clear();
}

// The bold face is looked at only once there are pass lines, which alone
// show it, or once the view is up: the window's start does without loading
// it.
void TLogRows::loadBold()
{
    if (m_heavy)
        return;
    m_heavy = advancesOf(m_bold);
    m_heavyRowHeight = QFontMetrics(m_bold).lineSpacing();
}

void TLogRows::setPasses(const TPassRecord &passes)
{
    const auto n = std::size_t(passes.size());
    m_valueWidth.resize(n);
    m_boldValueWidth.resize(n);
    m_valueLength.resize(n);
    m_rowHeight = std::max(1, QFontMetrics(m_font).lineSpacing());
    if (n == 0)
        return;
    loadBold();
    m_rowHeight = std::max(m_rowHeight, m_heavyRowHeight);
    for (std::size_t i = 0; i < n; ++i) {
        const qint32 value = passes.value(qint32(i));
        m_valueWidth[i] = float(m_regular.number.widthOf(value));
        m_boldValueWidth[i] = float(m_heavy->number.widthOf(value));
        m_valueLength[i] = IntTextLength(value);
    }
}

int TLogRows::passRows(const std::vector<qint32> &order, qint32 boldSlots, std::vector<qsizetype> *starts) const
{
    // Slot j's piece is a space and its value; slots 1..boldSlots are bold,
    // spaces included.
    int rows = 1;
    qreal x = 0;
    qsizetype offset = 0; // of the space before slot j's value
    const auto count = qsizetype(order.size());
    for (qsizetype j = 0; j < count; ++j) {
        const auto index = std::size_t(order[std::size_t(j)]);
        const bool bold = j < boldSlots;
        const qreal space = bold ? m_heavy->space : m_regular.space;
        const qreal word = bold ? m_boldValueWidth[index] : m_valueWidth[index];
        if (j == 0) {
            x = space + word;
        } else if (x + space + word > m_width) {
            ++rows;
            if (starts)
                starts->push_back(offset + 1);
            x = word;
        } else {
            x += space + word;
        }
        offset += 1 + m_valueLength[index];
    }
    return rows;
}

int TLogRows::textRows(QStringView line, std::vector<qsizetype> *starts) const
{
    const QFontMetricsF metrics(m_font);
    const char16_t *const text = line.utf16();
    const qsizetype size = line.size();
    const qreal space = m_regular.space;
    int rows = 1;
    qreal x = 0;
    bool first = true;
    qsizetype i = 0;
    while (i < size) {
        const qsizetype gapStart = i;
        while (i < size && text[i] == u' ')
            ++i;
        const qsizetype wordStart = i;
        // Binary insertion's line is thousands of numbers: shaped one by one
        // they took the first frame after its click ten times as long as the
        // sort, so a word of digits (and a leading minus) adds up their
        // advances on the way to its end; any other word is measured whole.
        qreal word = 0;
        bool number = true;
        for (; i < size && text[i] != u' '; ++i) {
            const char16_t c = text[i];
            if (c >= u'0' && c <= u'9')
                word += m_regular.number.digits[std::size_t(c - u'0')];
            else if (c == u'-' && i == wordStart && i + 1 < size && text[i + 1] != u' ')
                word += m_regular.number.minus;
            else
                number = false;
        }
        if (wordStart == i)
            break; // spaces at the end hang
        if (!number)
            word = metrics.horizontalAdvance(line.sliced(wordStart, i - wordStart).toString());
        const qreal gap = qreal(wordStart - gapStart) * space;
        if (first) {
            x = gap + word;
            first = false;
        } else if (x + gap + word > m_width) {
            ++rows;
            if (starts)
                starts->push_back(wordStart);
            x = word;
        } else {
            x += gap + word;
        }
    }
    return rows;
}

int TLogRows::estimatedRows(qsizetype length) const
{
    return std::max(1, int(std::ceil(qreal(length) * m_averageChar / m_width)));
}
