#pragma once

#include "log/logcaption.h"
#include "widgetkit/numberwidth.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// Where the lines of a log break into rows at the log area's width: at
// spaces, the spaces at a break hanging at the end of the row above, a word
// wider than the area overflowing it. The view paints rows and scrolls by
// them, and lays out with Qt only the rows it shows, so the break positions
// come from the font's advances: a pass line's are added up from its
// values' digits (bold where its record says), a text line's are measured
// word by word.
class TLogRows
{
public:
    void setFont(const QFont &font);
    void setWidth(qreal width) { m_width = width; }
    qreal width() const { return m_width; }
    const QFont &font() const { return m_font; }
    const QFont &boldFont() const { return m_bold; }
    // The height of a row: of the taller face where pass lines show bold.
    int rowHeight() const { return m_rowHeight; }

    // Takes the widths of a new record's values (none for a log of text).
    void setPasses(const TPassRecord &passes);
    // Loads the bold face pass lines show, and measures how both faces kern
    // digits, once a font; the first record that shows them no longer waits
    // for it.
    void loadBold();
    bool boldLoaded() const { return m_heavy.has_value(); }

    // The rows of a pass line (its values in `order`, slots 1..boldSlots in
    // bold) or of a line of text; `starts`, when given, receives the
    // character offset in the line where each row after the first begins.
    int passRows(const std::vector<qint32> &order, qint32 boldSlots, std::vector<qsizetype> *starts) const;
    int textRows(QStringView line, std::vector<qsizetype> *starts) const;
    // A guess for a line not yet broken, from its length alone.
    int estimatedRows(qsizetype length) const;

private:
    struct TAdvances
    {
        qreal space = 0;
        TNumberAdvances<qreal> number;
        // What a digit's advance gains or loses after the digit or the
        // minus (index 10) before it: faces kern some pairs ("11").
        std::array<std::array<qreal, 10>, 11> kerning{};

        // The width of `value` as IntToStr writes it, kerned as shaped.
        qreal widthOf(qint32 value) const;
    };
    static TAdvances advancesOf(const QFont &font);
    static void measureKerning(const QFont &font, TAdvances &advances);
    // The regular face's advances, its kerning measured the first time a
    // number is, so that the window's start does without it.
    const TAdvances &regular() const;

    QFont m_font;
    QFont m_bold;
    mutable TAdvances m_regular;
    mutable bool m_regularKerned = false;
    std::optional<TAdvances> m_heavy;
    int m_heavyRowHeight = 1;
    qreal m_averageChar = 1;
    int m_rowHeight = 1;
    qreal m_width = 1;
    // Per value of the record, in its row's order.
    std::vector<float> m_valueWidth;
    std::vector<float> m_boldValueWidth;
    std::vector<int> m_valueLength;
};
