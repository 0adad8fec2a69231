#include "logrows.h"

#include "platform/intconv.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMinusBefore = 10;
constexpr std::size_t kNothingBefore = 11;

} // namespace

TLogRows::TAdvances TLogRows::advancesOf(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(QLatin1Char(' ')), TNumberAdvances<qreal>::of(metrics), {}};
}

// The kerning of every pair comes from one shaped line of all of them, a
// space apart, its glyphs one for each character: measured pair by pair it
// would shape 110 strings.
void TLogRows::measureKerning(const QFont &font, TAdvances &advances)
{
    const auto character = [](std::size_t first) { return QChar(first == 10 ? u'-' : char16_t(u'0' + first)); };
    QString pairs;
    for (std::size_t first = 0; first <= 10; ++first)
        for (std::size_t second = 0; second < 10; ++second)
            pairs += QString(character(first)) + character(second) + QLatin1Char(' ');
    QTextLayout layout(pairs, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const QList<QPointF> x = runs.size() == 1 ? runs.front().positions() : QList<QPointF>();
    if (x.size() != pairs.size())
        return; // not one glyph a character: no kerning is safer than a wrong one
    std::size_t at = 0;
    for (std::size_t first = 0; first <= 10; ++first) {
        const qreal firstAdvance = first == 10 ? advances.number.minus : advances.number.digits[first];
        for (std::size_t second = 0; second < 10; ++second, at += 3)
            advances.kerning[first][second] = x[qsizetype(at + 1)].x() - x[qsizetype(at)].x() - firstAdvance;
    }
}

const TLogRows::TAdvances &TLogRows::regular() const
{
    if (!m_regularKerned) {
        measureKerning(m_font, m_regular);
        m_regularKerned = true;
    }
    return m_regular;
}

qreal TLogRows::TAdvances::widthOf(qint32 value) const
{
    quint32 magnitude = value < 0 ? 0u - static_cast<quint32>(value) : static_cast<quint32>(value);
    qreal width = 0;
    std::size_t after = 0; // the digit written after this one
    bool last = true;
    do {
        const std::size_t digit = magnitude % 10;
        width += number.digits[digit] + (last ? 0 : kerning[digit][after]);
        after = digit;
        last = false;
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        width += number.minus + kerning[10][after];
    return width;
}

void TLogRows::setFont(const QFont &font)
{
    m_font = font;
    m_bold = font;
    m_bold.setWeight(QFont::Bold);
    m_regular = advancesOf(m_font);
    m_regularKerned = false;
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
    regular();
    if (m_heavy)
        return;
    m_heavy = advancesOf(m_bold);
    measureKerning(m_bold, *m_heavy);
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
        m_valueWidth[i] = float(regular().widthOf(value));
        m_boldValueWidth[i] = float(m_heavy->widthOf(value));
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
    const TAdvances &advances = regular();
    const char16_t *const text = line.utf16();
    const qsizetype size = line.size();
    const qreal space = advances.space;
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
        std::size_t before = kNothingBefore;
        for (; i < size && text[i] != u' '; ++i) {
            const char16_t c = text[i];
            if (c >= u'0' && c <= u'9') {
                const auto digit = std::size_t(c - u'0');
                word += advances.number.digits[digit];
                if (before != kNothingBefore)
                    word += advances.kerning[before][digit];
                before = digit;
            } else if (c == u'-' && i == wordStart && i + 1 < size && text[i + 1] != u' ') {
                word += advances.number.minus;
                before = kMinusBefore;
            } else {
                number = false;
            }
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
