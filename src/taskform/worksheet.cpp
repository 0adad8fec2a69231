/*
 * Draws a work's worksheet onto a paged device through a QPainter. PaintWorksheet starts each
 * variant on a fresh page with its heading and the pupil's name and class lines, then lays out its
 * tasks, and ends with the teacher's key for every variant. TSheet keeps a vertical cursor m_y in
 * device pixels and starts a new page when a block would cross the page's foot. keepTogether runs
 * each task, and each variant's key, twice: first as a dry run that only measures, then for real
 * once the page break is decided. WorksheetRefusal is the check that arrays fit the sheet, and
 * PrepareWorksheetPages sets the page the drawing assumes.
 */
#include "worksheet.h"

#include "widgetkit/sansface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Applied to all four sides by PrepareWorksheetPages.
constexpr double kMarginMm = 15;
// A cell takes a two-digit value with room for a pencil; wider values widen
// every cell of their row.
constexpr double kCellMm = 11;
// These sizes are millimetres, turned into device pixels by TSheet::mm; fillLine stops the name,
// class and answer lines at the right edge when they would run past it.
constexpr double kCellHeightMm = 9;
constexpr double kCellPaddingMm = 2;
constexpr double kGapMm = 4;
constexpr double kNameLineMm = 95;
constexpr double kClassLineMm = 30;
constexpr double kAnswerLineMm = 110;

// Every face on the sheet comes from SansFace, with its point size and weight set afterwards.
QFont sheetFace(double points, bool bold = false)
{
    QFont face = SansFace(QFont(), 12);
    face.setPointSizeF(points);
    face.setBold(bold);
    return face;
}

QFont codeFace(double points)
{
    QFont face = MonoFace(QFont());
    face.setPointSizeF(points);
    return face;
}

// Lays the sheet out from the top of each page down. In a dry run it only
// measures, so that a task can be kept on one page when it fits one.
class TSheet
{
public:
    // Pixels per millimetre come from the logical DPI: at 1200 dpi this is 1200 / 25.4 ≈ 47.24, so
    // an 11 mm cell is about 520 pixels wide.
    TSheet(QPagedPaintDevice &device, QPainter &painter)
        : m_device(device), m_painter(painter), m_pixelsPerMm(device.logicalDpiX() / 25.4), m_width(device.width()),
          m_height(device.height())
    {
        // Black at 0.3 mm is the pen everything assumes; each step that greys the pen for place
        // numbers, the code box or a continuation heading sets this one back afterwards.
        m_painter.setPen(QPen(Qt::black, mm(0.3)));
    }

    bool failed() const { return m_failed; }

    // What heads each further page of what is being drawn, so that a loose
    // page can be put back with its variant.
    void setContinued(const QString &heading) { m_continued = heading; }

    // Starts a new page unless nothing is on this one yet.
    void startPage()
    {
        // m_y is 0 only at the very top of a page, so the first variant does not leave a blank
        // page before it.
        if (m_y > 0)
            nextPage();
    }

    // The name and class lines share one line. label and fillLine do not move m_y, so the line's
    // height and a gap are added once at the end.
    void variantHead(const QString &title, qint32 number)
    {
        paragraph(title, sheetFace(16, true), mm(2));
        paragraph(QStringLiteral("Вариант %1").arg(number), sheetFace(14, true), mm(3));
        const QFont face = sheetFace(12);
        const double line = QFontMetricsF(face, &m_device).lineSpacing();
        double x = label(QStringLiteral("Фамилия, имя: "), face, 0);
        // A 6 mm space separates the name line from the class label.
        x = fillLine(x, kNameLineMm) + mm(6);
        x = label(QStringLiteral("Класс: "), face, x);
        fillLine(x, kClassLineMm);
        m_y += line + mm(kGapMm + 2);
    }

    // Kept together so that a task which fits on a page is never split; one taller than the
    // remaining space moves whole to the next page. A task taller than a page still breaks inside,
    // because room works during the real pass.
    void task(qsizetype index, const TTask &task)
    {
        keepTogether([&] {
            paragraph(QStringLiteral("%1. %2").arg(index).arg(task.question), sheetFace(12), mm(2));
            if (!task.code.isEmpty())
                code(task.code);
            if (!task.row.empty())
                cells(numbersOf(task.row), cellWidth(task.row), true);
            answer(task);
            m_y += mm(kGapMm);
        });
    }

    // Each variant's answers are kept together in the same way as a task.
    void key(const QString &title, const std::vector<TVariant> &variants)
    {
        paragraph(QStringLiteral("Ключ: %1").arg(title), sheetFace(16, true), mm(4));
        const QFont face = sheetFace(12);
        for (const TVariant &variant : variants)
            keepTogether([&] {
                paragraph(QStringLiteral("Вариант %1").arg(variant.number), sheetFace(12, true), mm(1));
                for (std::size_t k = 0; k < variant.tasks.size(); ++k)
                    paragraph(QStringLiteral("%1. %2").arg(k + 1).arg(AnswerText(variant.tasks[k])), face, mm(0.5));
                m_y += mm(kGapMm - 1);
            });
    }

private:
    double mm(double value) const { return value * m_pixelsPerMm; }

    // A failed newPage only sets m_failed; drawing goes on, and PaintWorksheet reports false at
    // the end.
    void nextPage()
    {
        if (!m_device.newPage())
            m_failed = true;
        m_y = 0;
        if (!m_continued.isEmpty()) {
            m_painter.setPen(QPen(Qt::darkGray, mm(0.3)));
            paragraph(m_continued, sheetFace(9), mm(3));
            m_painter.setPen(QPen(Qt::black, mm(0.3)));
        }
    }

    // A new page when what follows would cross this one's foot.
    void room(double height)
    {
        // Never breaks in a dry run, which only measures. The m_y > 0 test stops an item taller
        // than a page from pushing an empty page ahead of it.
        if (!m_dry && m_y > 0 && m_y + height > m_height)
            nextPage();
    }

    // Measures first: a dry run from m_y = 0 leaves the block's height in m_y. The real position
    // is then restored, and the block is drawn after any page break. For example, with 200 pixels
    // left and a 300-pixel block, the whole block goes to the next page. The block runs twice, so
    // it must change nothing but this sheet.
    template <typename Block>
    void keepTogether(Block block)
    {
        const double top = m_y;
        m_dry = true;
        m_y = 0;
        block();
        const double height = m_y;
        m_dry = false;
        m_y = top;
        room(height);
        block();
    }

    void paragraph(const QString &text, const QFont &face, double after)
    {
        m_painter.setFont(face);
        // The height comes from wrapping the text to the full width; m_y advances by it even in a
        // dry run, which is what makes the measuring work.
        const QRectF bounds = m_painter.boundingRect(QRectF(0, 0, m_width, m_height), Qt::TextWordWrap, text);
        room(bounds.height());
        if (!m_dry)
            m_painter.drawText(QRectF(0, m_y, m_width, bounds.height()), Qt::TextWordWrap, text);
        m_y += bounds.height() + after;
    }

    // Text on the current line at x; returns where it ends.
    double label(const QString &text, const QFont &face, double x)
    {
        // The text sits with its baseline one ascent below m_y. m_y itself is left for the caller
        // to advance after the rest of the line.
        const QFontMetricsF metrics(face, &m_device);
        room(metrics.lineSpacing());
        if (!m_dry) {
            m_painter.setFont(face);
            m_painter.drawText(QPointF(x, m_y + metrics.ascent()), text);
        }
        return x + metrics.horizontalAdvance(text);
    }

    // A line to write on, at the current line's foot; returns where it ends.
    double fillLine(double x, double lengthMm)
    {
        const double end = std::min(x + mm(lengthMm), double(m_width));
        // The foot is measured from the 12-point face whatever face the label used, 1 mm below its
        // baseline.
        const double foot = m_y + QFontMetricsF(sheetFace(12), &m_device).ascent() + mm(1);
        if (!m_dry)
            m_painter.drawLine(QPointF(x, foot), QPointF(end, foot));
        return end;
    }

    static QStringList numbersOf(const std::vector<qint32> &values)
    {
        QStringList texts;
        texts.reserve(qsizetype(values.size()));
        for (const qint32 value : values)
            texts << QString::number(value);
        return texts;
    }

    // The widest value plus 2 mm padding on each side, but never under 11 mm. At 47.24 px/mm, a
    // value 600 pixels wide gives about 789 pixels.
    double cellWidth(const std::vector<qint32> &values) const
    {
        const QFontMetricsF metrics(sheetFace(12), &m_device);
        double widest = 0;
        for (const qint32 value : values)
            widest = std::max(widest, metrics.horizontalAdvance(QString::number(value)));
        return std::max(mm(kCellMm), widest + 2 * mm(kCellPaddingMm));
    }

    // A row of cells, wrapped where the page ends; over each its place,
    // small, as the tasks count places from 1.
    void cells(const QStringList &texts, double width, bool numbered)
    {
        const QFont face = sheetFace(12);
        const QFont placeFace = sheetFace(7);
        const double placeHeight = numbered ? QFontMetricsF(placeFace, &m_device).lineSpacing() : 0;
        const double height = mm(kCellHeightMm);
        // At least one cell per line. If the paintable width were 180 mm and the cells 11 mm, 16
        // would fit on each line.
        const qsizetype perLine = std::max<qsizetype>(1, qsizetype(m_width / width));
        for (qsizetype first = 0; first < texts.size(); first += perLine) {
            // Each line of cells is checked for room on its own, so a long row can break between
            // lines. Place numbers go on counting from k + 1.
            room(placeHeight + height);
            for (qsizetype k = first; k < std::min(texts.size(), first + perLine); ++k) {
                const double x = double(k - first) * width;
                // The dry run skips drawing, but m_y below still moves, so the height is measured.
                if (m_dry)
                    continue;
                if (numbered) {
                    m_painter.setFont(placeFace);
                    m_painter.setPen(QPen(Qt::darkGray, mm(0.3)));
                    m_painter.drawText(QRectF(x, m_y, width, placeHeight), Qt::AlignCenter, QString::number(k + 1));
                    m_painter.setPen(QPen(Qt::black, mm(0.3)));
                }
                const QRectF cell(x, m_y + placeHeight, width, height);
                m_painter.drawRect(cell);
                m_painter.setFont(face);
                m_painter.drawText(cell, Qt::AlignCenter, texts[k]);
            }
            m_y += placeHeight + height + mm(1.5);
        }
    }

    void code(const QString &text)
    {
        const QFont face = codeFace(10.5);
        const QFontMetricsF metrics(face, &m_device);
        const QStringList lines = text.split(QLatin1Char('\n'));
        const double padding = mm(2);
        // The box is the fragment's lines plus 2 mm padding above and below. Three lines make 3
        // line spacings plus 4 mm. One room check covers it, so a fragment is never split.
        const double height = double(lines.size()) * metrics.lineSpacing() + 2 * padding;
        room(height);
        if (!m_dry) {
            m_painter.setPen(QPen(Qt::gray, mm(0.3)));
            m_painter.drawRect(QRectF(0, m_y, m_width, height));
            m_painter.setPen(QPen(Qt::black, mm(0.3)));
            m_painter.setFont(face);
            double baseline = m_y + padding + metrics.ascent();
            for (const QString &line : lines) {
                m_painter.drawText(QPointF(padding, baseline), line);
                baseline += metrics.lineSpacing();
            }
        }
        m_y += height + mm(2);
    }

    void answer(const TTask &task)
    {
        const QFont face = sheetFace(12);
        // An array is written into cells under the task's own; a number, or
        // values whose count is part of the answer, on a line.
        if (const qint32 known = KnownAnswerCount(task); known > 1) {
            paragraph(QStringLiteral("Ответ:"), face, mm(1));
            // Empty cells as wide as the task's own cells, so the two rows line up.
            cells(QStringList(known), cellWidth(task.row), false);
            return;
        }
        const double x = label(QStringLiteral("Ответ: "), face, 0);
        fillLine(x, kAnswerLineMm);
        // label and fillLine leave m_y where it was, so the answer line's height is added here.
        m_y += QFontMetricsF(face, &m_device).lineSpacing() + mm(1);
    }

    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    const double m_pixelsPerMm;
    const double m_width;
    const double m_height;
    double m_y = 0;
    bool m_dry = false;
    bool m_failed = false;
    QString m_continued;
};

} // namespace

std::optional<QString> WorksheetRefusal(const std::vector<TVariant> &variants)
{
    // The longest array over every task of every variant; with no tasks it stays 0 and nothing is
    // refused.
    std::size_t longest = 0;
    for (const TVariant &variant : variants)
        for (const TTask &task : variant.tasks)
            longest = std::max(longest, task.row.size());
    if (longest <= std::size_t(kLongestPrintedRow))
        return std::nullopt;
    // With a 13-value array, for example, the message names 12 as the limit and 13 as the length.
    return QStringLiteral("На лист помещаются массивы не длиннее %1 значений, а в этих заданиях их %2. "
                          "Для листа выберите длину от 5 до %1; задания с длинными массивами "
                          "решают на экране, на вкладке «Ученик».")
        .arg(kLongestPrintedRow)
        .arg(longest);
}

void PrepareWorksheetPages(QPagedPaintDevice &device)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

bool PaintWorksheet(QPagedPaintDevice &device, const QString &title, const std::vector<TVariant> &variants)
{
    QPainter painter;
    // When the painter cannot begin, nothing is drawn and false is returned.
    if (!painter.begin(&device))
        return false;
    TSheet sheet(device, painter);
    for (const TVariant &variant : variants) {
        // The continuation heading is cleared before the new page and set only after the variant's
        // head. That way the variant's first page has none, and the pages its tasks spill onto
        // carry the title and number.
        sheet.setContinued(QString());
        sheet.startPage();
        sheet.variantHead(title, variant.number);
        sheet.setContinued(QStringLiteral("%1. Вариант %2, продолжение").arg(title).arg(variant.number));
        for (std::size_t k = 0; k < variant.tasks.size(); ++k)
            sheet.task(qsizetype(k + 1), variant.tasks[k]);
    }
    // The key gets the same treatment: a page of its own with no heading, and its own heading on
    // the pages that follow.
    sheet.setContinued(QString());
    sheet.startPage();
    sheet.setContinued(QStringLiteral("Ключ: %1, продолжение").arg(title));
    sheet.key(title, variants);
    // painter.end() is evaluated first, so the painter is ended even when a page failed.
    return painter.end() && !sheet.failed();
}
