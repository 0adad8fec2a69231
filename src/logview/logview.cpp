#include "logview.h"

#include "log/textunits.h"
#include "logview/logaccessible.h"
#include "logview/logcopy.h"
#include "widgetkit/glyphrehearsal.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <new>
#include <numeric>
#include <utility>

namespace {

// A background measuring step takes no longer than this, so the window keeps
// answering while the rows of a long log are counted.
constexpr qint64 kMeasureSliceMs = 4;

// What a new log sends to assistive technology in its text-changed events
// at the most, cut at a line's end; the rest is read through the text
// interface.
constexpr qsizetype kAnnouncedChars = 64 * 1024;

// The marked runs of a line of `length` characters as the formats its
// layout draws them with.
QList<QTextLayout::FormatRange> formatRanges(const TLineMarks &marks, int length)
{
    QList<QTextLayout::FormatRange> ranges;
    for (const TMarkRun &run : MarkRuns(marks, length)) {
        if (!run.bold && !run.underlined)
            continue;
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.end - run.start;
        if (run.bold)
            range.format.setFontWeight(QFont::Bold);
        if (run.underlined)
            range.format.setFontUnderline(true);
        ranges << range;
    }
    return ranges;
}

} // namespace

TLogView::TLogView(QWidget *parent) : QAbstractScrollArea(parent)
{
    InstallLogAccessibility();
    setFrameShape(QFrame::NoFrame);
    // Reached by a click and by Ctrl+Tab, never by Tab, unless its window
    // says otherwise: the main form's tab order stays what it was.
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setCursor(Qt::IBeamCursor);
    m_log = std::make_shared<const TLogCaption>();
    m_rows.setFont(font());
    m_measure.setInterval(0);
    connect(&m_measure, &QTimer::timeout, this, &TLogView::measureSome);
    // The empty log it starts with has its rows too, so that nothing that
    // comes before the first log finds a line without them.
    relayout();
}

void TLogView::showLog(const TLogCaption &log)
{
    if (log.revision() == m_log->revision())
        return;
    // Copied before anything changes: where the memory for the copy is
    // missing, the view goes on showing the log it had.
    const std::shared_ptr<const TLogCaption> before = std::exchange(m_log, std::make_shared<const TLogCaption>(log));
    showSummary();
    const bool caretMoved = m_cursor != 0;
    m_anchor = m_cursor = 0;
    m_goalX.reset();
    m_topLine = 0;
    m_topRow = 0;
    m_rows.setPasses(log.passes());
    relayout();
    announceNewText(*before);
    if (caretMoved && QAccessible::isActive()) {
        QAccessibleTextCursorEvent caret(this, 0);
        QAccessible::updateAccessibility(&caret);
    }
}

void TLogView::setOutOfDateNote(const QString &note)
{
    if (note == m_outOfDateNote)
        return;
    m_outOfDateNote = note;
    showSummary();
    viewport()->update();
}

// The tool tip is also what a screen reader hears as the log's description.
// Setting it tells assistive technology nothing: Qt 6.4 would tell a changed
// description by the log's path in place of the text, which Orca refuses.
void TLogView::showSummary()
{
    const QString summary = m_log->summary();
    if (m_outOfDateNote.isEmpty())
        setToolTip(summary);
    else
        setToolTip(summary.isEmpty() ? m_outOfDateNote + QLatin1Char('.')
                                     : m_outOfDateNote + QStringLiteral(". ") + summary);
}

void TLogView::paintOutOfDateNote(QPainter &painter)
{
    // Over the foot of the log, in the window's colours, so that it reads as
    // a note about the log and not as a line of it.
    const QRect area = viewport()->rect();
    const int height = std::min(area.height(), rowHeight() + 2);
    const QRect note(area.left(), area.bottom() + 1 - height, area.width(), height);
    painter.fillRect(note, palette().brush(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(note.topLeft(), note.topRight());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect text = note.adjusted(2, 1, -2, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_outOfDateNote, Qt::ElideRight, text.width()));
}

int TLogView::rowHeight() const
{
    return m_rows.rowHeight();
}

int TLogView::visibleRows() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

// Starts the rows anew: every guess from the length of its line, the pass
// lines' from the first of them, which is wrapped now. The rows are wrapped
// at the width the viewport will have once the scroll bar has come or gone
// for them: the area shows or hides the bar only after this returns, and
// the narrower or wider viewport then would wrap everything a second time
// before the first frame.
void TLogView::relayout()
{
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const QMargins margins = viewportMargins();
    const int withoutBar = contentsRect().width() - margins.left() - margins.right();
    guessRows(withoutBar);
    bool barShown = m_totalRows > visibleRows();
    if (barShown)
        guessRows(withoutBar - barWidth);
    const qsizetype lines = m_log->lineCount();
    m_topLine = std::min(m_topLine, std::max<qsizetype>(0, lines - 1));
    // The lines the first frame shows are wrapped now, as painting would
    // wrap them: the scroll bar stands on their exact rows at once instead
    // of being set, and painted, again after that frame.
    for (int attempt = 0; attempt < 2 && lines > 0; ++attempt) {
        placeBelow(topPlace(), visibleRows());
        m_totalRows = std::accumulate(m_lineRows.begin(), m_lineRows.end(), qint64(0));
        // The guess was wrong about the bar: the exact rows decide.
        if ((m_totalRows > visibleRows()) == barShown)
            break;
        barShown = !barShown;
        guessRows(barShown ? withoutBar - barWidth : withoutBar);
    }
    // The rows are counted once the first frame is painted, so the log shows
    // before any of that work.
    m_measure.stop();
    m_measureAfterPaint = lines > 0;
    updateScrollRange();
    viewport()->update();
}

void TLogView::guessRows(int width)
{
    m_rows.setWidth(std::max(1, width));
    for (std::shared_ptr<const TWrappedLine> &line : m_wrappedLines)
        line.reset();
    const qsizetype lines = m_log->lineCount();
    m_lineRows.assign(std::size_t(lines), 1);
    const qsizetype passLines = m_log->passLineCount();
    const int passGuess = passLines > 0 ? int(wrappedLine(0)->rowStarts.size()) : 1;
    for (qsizetype i = 0; i < lines; ++i)
        m_lineRows[std::size_t(i)] = i < passLines ? passGuess : m_rows.estimatedRows(m_log->lineLength(i));
    m_totalRows = std::accumulate(m_lineRows.begin(), m_lineRows.end(), qint64(0));
    m_measuredLines = 0;
    m_measureOrder.clear();
}

void TLogView::measureSome()
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype lines = m_log->lineCount();
    const qsizetype passLines = m_log->passLineCount();
    const TPassRecord &passes = m_log->passes();
    while (m_measuredLines < lines && clock.elapsed() < kMeasureSliceMs) {
        const qsizetype line = m_measuredLines;
        // A line painting has wrapped has its rows exact already: binary
        // insertion's line of thousands of numbers is wrapped once, not again.
        const std::shared_ptr<const TWrappedLine> wrapped = knownWrappedLine(line);
        int rows = wrapped ? int(wrapped->rowStarts.size()) : 1;
        if (line < passLines) {
            if (line == 0)
                passes.orderAfter(1, m_measureOrder);
            else
                passes.advance(line + 1, m_measureOrder);
            if (!wrapped)
                rows = m_rows.passRows(m_measureOrder, passes.boldSlots(line + 1), nullptr);
        } else if (!wrapped) {
            rows = m_rows.textRows(m_log->line(line), nullptr);
        }
        setLineRows(line, rows);
        ++m_measuredLines;
    }
    if (m_measuredLines >= lines) {
        m_measure.stop();
        m_measureOrder = {};
    }
    if (m_rowsChanged)
        updateScrollRange();
}

void TLogView::setLineRows(qsizetype line, int rows)
{
    int &known = m_lineRows[std::size_t(line)];
    if (known != rows) {
        known = rows;
        m_rowsChanged = true;
    }
}

std::shared_ptr<const TLogView::TWrappedLine> TLogView::knownWrappedLine(qsizetype line) const
{
    for (const std::shared_ptr<const TWrappedLine> &known : m_wrappedLines)
        if (known && known->line == line)
            return known;
    return nullptr;
}

std::shared_ptr<const TLogView::TWrappedLine> TLogView::wrappedLine(qsizetype line)
{
    if (std::shared_ptr<const TWrappedLine> known = knownWrappedLine(line))
        return known;
    auto fresh = std::make_shared<TWrappedLine>();
    fresh->line = line;
    fresh->rowStarts.push_back(0);
    if (line < m_log->passLineCount()) {
        std::vector<qint32> order;
        m_log->passes().orderAfter(line + 1, order);
        fresh->text = m_log->passes().lineText(order);
        fresh->marks = m_log->passes().lineMarks(order, line + 1);
        m_rows.passRows(order, m_log->passes().boldSlots(line + 1), &fresh->rowStarts);
    } else {
        fresh->text = m_log->line(line);
        m_rows.textRows(fresh->text, &fresh->rowStarts);
    }
    setLineRows(line, int(fresh->rowStarts.size()));
    m_wrappedLines[m_nextWrapped] = fresh;
    m_nextWrapped = (m_nextWrapped + 1) % m_wrappedLines.size();
    return fresh;
}

std::unique_ptr<QTextLayout> TLogView::rowLayout(const TWrappedLine &line, std::size_t row) const
{
    const qsizetype start = line.rowStarts[row];
    const qsizetype end = line.rowEnd(row);
    auto layout = std::make_unique<QTextLayout>(line.text.mid(start, end - start), m_rows.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    // A row is laid out to be drawn or measured at once: without the cache
    // the layout forgets its shaped glyphs as it ends and shapes the row
    // again to draw it.
    layout->setCacheEnabled(true);
    if (line.marks) {
        QList<QTextLayout::FormatRange> ranges;
        for (QTextLayout::FormatRange range : formatRanges(*line.marks, int(line.text.size()))) {
            const qsizetype from = std::max<qsizetype>(range.start, start);
            const qsizetype to = std::min<qsizetype>(range.start + range.length, end);
            if (from >= to)
                continue;
            range.start = int(from - start);
            range.length = int(to - from);
            ranges << range;
        }
        layout->setFormats(ranges);
    }
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLineWidth(1e6);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

std::optional<TLogView::TRowPlace> TLogView::placeBelow(TRowPlace place, int rows)
{
    const qsizetype lines = m_log->lineCount();
    while (place.line < lines) {
        const int count = int(wrappedLine(place.line)->rowStarts.size());
        // A guess larger than the line's rows can leave a place past its end.
        const int row = std::min(place.row, count);
        if (row + rows < count)
            return TRowPlace{place.line, row + rows};
        rows -= count - row;
        ++place.line;
        place.row = 0;
    }
    return std::nullopt;
}

TLogView::TRowPlace TLogView::placeOfRow(qint64 row) const
{
    if (m_firstRow.size() < 2)
        return {};
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end() - 1, row);
    const auto line = qsizetype(after - m_firstRow.begin()) - 1;
    const qsizetype clamped = std::max<qsizetype>(0, line);
    return {clamped, int(row - m_firstRow[std::size_t(clamped)])};
}

std::optional<TLogView::TRowPlace> TLogView::placeAbove(TRowPlace place, int rows)
{
    for (;;) {
        if (place.row >= rows)
            return TRowPlace{place.line, place.row - rows};
        rows -= place.row + 1;
        if (place.line == 0)
            return std::nullopt;
        --place.line;
        place.row = int(wrappedLine(place.line)->rowStarts.size()) - 1;
    }
}

TLogView::TRowPlace TLogView::placeOf(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_log->size());
    const qsizetype line = m_log->lineAt(position);
    const std::shared_ptr<const TWrappedLine> wrapped = wrappedLine(line);
    const auto after =
        std::upper_bound(wrapped->rowStarts.begin(), wrapped->rowStarts.end(), position - m_log->lineStart(line));
    return {line, int(after - wrapped->rowStarts.begin()) - 1};
}

qsizetype TLogView::rowStart(TRowPlace place)
{
    return m_log->lineStart(place.line) + wrappedLine(place.line)->rowStarts[std::size_t(place.row)];
}

qsizetype TLogView::rowCaretEnd(TRowPlace place)
{
    const std::shared_ptr<const TWrappedLine> line = wrappedLine(place.line);
    const bool wrapped = std::size_t(place.row) + 1 < line->rowStarts.size();
    return m_log->lineStart(place.line) + line->rowEnd(std::size_t(place.row)) - (wrapped ? 1 : 0);
}

qreal TLogView::xOf(qsizetype position)
{
    const TRowPlace place = placeOf(position);
    const qsizetype start = rowStart(place);
    const std::unique_ptr<QTextLayout> layout = rowLayout(*wrappedLine(place.line), std::size_t(place.row));
    return layout->lineAt(0).cursorToX(int(position - start));
}

qsizetype TLogView::positionIn(TRowPlace place, qreal x)
{
    const qsizetype start = rowStart(place);
    const std::unique_ptr<QTextLayout> layout = rowLayout(*wrappedLine(place.line), std::size_t(place.row));
    const int column = layout->lineAt(0).xToCursor(std::max<qreal>(0, x));
    return std::min(start + column, rowCaretEnd(place));
}

void TLogView::updateScrollRange()
{
    m_rowsChanged = false;
    m_rangePending = false;
    m_firstRow.assign(m_lineRows.size() + 1, 0);
    for (std::size_t i = 0; i < m_lineRows.size(); ++i)
        m_firstRow[i + 1] = m_firstRow[i] + m_lineRows[i];
    m_totalRows = m_firstRow.back();
    if (!m_lineRows.empty())
        m_topRow = std::min(m_topRow, m_lineRows[std::size_t(m_topLine)] - 1);

    const qint64 top = m_lineRows.empty() ? 0 : rowOfPlace(topPlace());
    const qint64 last = std::max<qint64>(0, m_totalRows - visibleRows());
    QScrollBar *bar = verticalScrollBar();
    // The bar's signals stay on, since the area shows and hides the bar on
    // them; the top is already where these values say.
    m_movingBar = true;
    bar->setRange(0, int(std::min<qint64>(last, std::numeric_limits<int>::max())));
    bar->setPageStep(visibleRows());
    bar->setSingleStep(1);
    bar->setValue(int(std::min(top, last)));
    m_movingBar = false;
    if (top > last) {
        const TRowPlace place = placeOfRow(last);
        m_topLine = place.line;
        m_topRow = place.row;
        viewport()->update();
    }
}

void TLogView::scrollContentsBy(int, int)
{
    if (m_movingBar)
        return;
    const TRowPlace place = placeOfRow(verticalScrollBar()->value());
    m_topLine = place.line;
    m_topRow = place.row;
    viewport()->update();
}

void TLogView::scrollToRow(qint64 row)
{
    verticalScrollBar()->setValue(int(std::clamp<qint64>(row, 0, verticalScrollBar()->maximum())));
}

void TLogView::setTop(TRowPlace place)
{
    if (m_rowsChanged)
        updateScrollRange();
    m_topLine = place.line;
    m_topRow = place.row;
    m_movingBar = true;
    verticalScrollBar()->setValue(int(std::min<qint64>(rowOfPlace(place), verticalScrollBar()->maximum())));
    m_movingBar = false;
    viewport()->update();
}

void TLogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (!m_lineRows.empty()) {
        painter.setPen(m_outOfDateNote.isEmpty() ? palette().color(QPalette::WindowText)
                                                 : palette().color(QPalette::Disabled, QPalette::WindowText));
        const int height = rowHeight();
        const qsizetype selectedFrom = selectionStart();
        const qsizetype selectedTo = selectionEnd();
        const bool caretShown = hasFocus() && m_caretOn;
        const TRowPlace caret = caretShown ? placeOf(m_cursor) : TRowPlace{};
        std::optional<TRowPlace> place = placeBelow(topPlace(), 0);
        for (int y = 0; place && y < viewport()->height(); y += height) {
            const std::shared_ptr<const TWrappedLine> line = wrappedLine(place->line);
            const std::unique_ptr<QTextLayout> layout = rowLayout(*line, std::size_t(place->row));
            QList<QTextLayout::FormatRange> selection;
            const qsizetype rowStart = m_log->lineStart(place->line) + line->rowStarts[std::size_t(place->row)];
            const qsizetype rowEnd = rowStart + layout->text().size();
            if (selectedFrom < rowEnd && selectedTo > rowStart) {
                QTextLayout::FormatRange range;
                range.start = int(std::max(selectedFrom, rowStart) - rowStart);
                range.length = int(std::min(selectedTo, rowEnd) - rowStart) - range.start;
                range.format.setBackground(palette().brush(QPalette::Highlight));
                range.format.setForeground(palette().brush(QPalette::HighlightedText));
                selection << range;
            }
            layout->draw(&painter, QPointF(0, y), selection);
            if (caretShown && caret.line == place->line && caret.row == place->row)
                layout->drawCursor(&painter, QPointF(0, y), int(m_cursor - rowStart),
                                   style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
            place = placeBelow(*place, 1);
        }
    }
    if (!m_outOfDateNote.isEmpty())
        paintOutOfDateNote(painter);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = viewport()->rect();
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    if (m_measureAfterPaint) {
        m_measureAfterPaint = false;
        m_measure.start();
    }
    // Between frames once the log is up, so that neither the start nor the
    // first sort's click waits for the bold face or the first drawing of
    // what a sort shows.
    if (!m_rows.boldLoaded() && !m_boldPending) {
        m_boldPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_boldPending = false;
                m_rows.loadBold();
                rehearseSortDrawing();
            },
            Qt::QueuedConnection);
    }
    // Rows found exact while painting move the scroll bar after the paint.
    if (m_rowsChanged && !m_rangePending) {
        m_rangePending = true;
        QMetaObject::invokeMethod(this, &TLogView::updateScrollRange, Qt::QueuedConnection);
    }
}

// Qt renders and keeps each glyph of a face, shapes text with a plan made
// per face, and fills the style's gradients (a bar as tall as the log's on
// helper threads it starts) the first time they are drawn: the first sort's
// click paid for all of it, twice what a later one took. So the digits of
// both faces, laid out as rows are, and a scroll bar with its handle at the
// log's height are drawn once where nobody sees them.
void TLogView::rehearseSortDrawing()
{
    const qreal ratio = devicePixelRatio();
    QImage scratch(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull())
        return; // hidden again, or no memory to spare: the click will do it
    scratch.setDevicePixelRatio(ratio);
    QPainter painter(&scratch);
    for (const QFont &face : {m_rows.font(), m_rows.boldFont()})
        RehearseGlyphs(painter, face, QStringLiteral("-0123456789 -9876543210"), width());
    // Beside the log's own bar, never shown: the style caches what it draws
    // under the bar's state, which is the window's (active, not a window
    // itself) and its palette.
    QScrollBar bar(Qt::Vertical, verticalScrollBar()->parentWidget());
    bar.setRange(0, 1);
    bar.resize(verticalScrollBar()->sizeHint().width(), viewport()->height());
    bar.render(&painter);
}

void TLogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (std::max(1, viewport()->width()) != int(m_rows.width()))
        relayout();
    else
        updateScrollRange();
}

void TLogView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_rows.setFont(font());
        m_rows.setPasses(m_log->passes());
        relayout();
    }
}

qsizetype TLogView::positionAt(const QPoint &point)
{
    if (m_lineRows.empty())
        return 0;
    const std::optional<TRowPlace> place = placeBelow(topPlace(), std::max(0, point.y()) / rowHeight());
    if (!place)
        return m_log->size();
    return positionIn(*place, point.x());
}

std::pair<qsizetype, qsizetype> TLogView::rowAround(qsizetype position)
{
    if (m_log->isEmpty())
        return {0, 0};
    const TRowPlace place = placeOf(position);
    const std::shared_ptr<const TWrappedLine> line = wrappedLine(place.line);
    const qsizetype start = m_log->lineStart(place.line);
    if (std::size_t(place.row) + 1 < line->rowStarts.size())
        return {start + line->rowStarts[std::size_t(place.row)], start + line->rowStarts[std::size_t(place.row) + 1]};
    const qsizetype next = place.line + 1 < m_log->lineCount() ? m_log->lineStart(place.line + 1) : m_log->size();
    return {start + line->rowStarts[std::size_t(place.row)], next};
}

QRect TLogView::characterRect(qsizetype position)
{
    if (m_lineRows.empty() || position < 0 || position >= m_log->size())
        return {};
    const TRowPlace place = placeOf(position);
    if (place.line < m_topLine || (place.line == m_topLine && place.row < m_topRow))
        return {};
    // Rows from the top of the view down to that row, looked at no further
    // than the view shows.
    int shownRow = 0;
    for (std::optional<TRowPlace> at = topPlace(); at && (at->line != place.line || at->row != place.row);
         at = placeBelow(*at, 1)) {
        if (++shownRow >= visibleRows())
            return {};
    }
    const qsizetype start = rowStart(place);
    const std::unique_ptr<QTextLayout> layout = rowLayout(*wrappedLine(place.line), std::size_t(place.row));
    const QTextLine textLine = layout->lineAt(0);
    const int at = int(position - start);
    const qreal left = textLine.cursorToX(at);
    const qreal right = textLine.cursorToX(at + 1);
    const int top = shownRow * rowHeight();
    return QRect(QPoint(int(left), top), QPoint(int(std::max(left, right - 1)), top + rowHeight() - 1));
}

void TLogView::ensureVisible(qsizetype position)
{
    if (m_lineRows.empty())
        return;
    const TRowPlace place = placeOf(position);
    if (m_rowsChanged)
        updateScrollRange();
    const qint64 target = rowOfPlace(place);
    const qint64 top = verticalScrollBar()->value();
    if (target < top || target >= top + visibleRows())
        scrollToRow(target - visibleRows() / 2);
}

// Scrolls as little as keeps the caret's row shown.
void TLogView::ensureCaretShown()
{
    if (m_lineRows.empty())
        return;
    const TRowPlace caret = placeOf(m_cursor);
    if (caret.line < m_topLine || (caret.line == m_topLine && caret.row < m_topRow)) {
        setTop(caret);
        return;
    }
    int below = 0;
    for (std::optional<TRowPlace> at = topPlace(); at && (at->line != caret.line || at->row != caret.row);
         at = placeBelow(*at, 1)) {
        if (++below >= visibleRows()) {
            setTop(placeAbove(caret, visibleRows() - 1).value_or(TRowPlace{}));
            return;
        }
    }
}

void TLogView::setSelection(qsizetype anchor, qsizetype cursor)
{
    const qsizetype size = m_log->size();
    const qsizetype oldStart = selectionStart();
    const qsizetype oldEnd = selectionEnd();
    const qsizetype oldCursor = m_cursor;
    m_anchor = std::clamp<qsizetype>(anchor, 0, size);
    m_cursor = std::clamp<qsizetype>(cursor, 0, size);
    if (m_cursor != oldCursor)
        restartBlinking();
    viewport()->update();
    if (!QAccessible::isActive())
        return;
    const bool selected = oldEnd > oldStart || selectionEnd() > selectionStart();
    if (selected && (selectionStart() != oldStart || selectionEnd() != oldEnd)) {
        QAccessibleTextSelectionEvent event(this, int(selectionStart()), int(selectionEnd()));
        event.setCursorPosition(int(m_cursor));
        QAccessible::updateAccessibility(&event);
    }
    if (m_cursor != oldCursor) {
        QAccessibleTextCursorEvent event(this, int(m_cursor));
        QAccessible::updateAccessibility(&event);
    }
}

void TLogView::selectAll()
{
    setSelection(0, m_log->size());
}

QString TLogView::selectedText() const
{
    QString text = m_log->mid(selectionStart(), selectionEnd() - selectionStart());
    text.replace(TLogCaption::LineBreak, QLatin1Char('\n'));
    return text;
}

void TLogView::copy() const
{
    if (selectionEnd() == selectionStart())
        return;
    if (!m_log)
        return;
    QApplication::clipboard()->setMimeData(new TLogCopy(*m_log, selectionStart(), selectionEnd()));
}

void TLogView::dragSelection(const QPoint &point)
{
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const QPoint inside(point.x(), std::clamp(point.y(), 0, viewport()->height() - 1));
    setSelection(m_anchor, positionAt(inside));
}

void TLogView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const qsizetype at = positionAt(event->position().toPoint());
    m_goalX.reset();
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : at, at);
    m_selecting = true;
}

void TLogView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton))
        dragSelection(event->position().toPoint());
    else
        QAbstractScrollArea::mouseMoveEvent(event);
}

void TLogView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    event->accept();
}

std::optional<TLogView::TCaretMove> TLogView::caretMoveOf(const QKeyEvent &key)
{
    // The keys a read-only text offers, as QKeySequence names them for the
    // platform; with Shift they extend the selection.
    static constexpr std::pair<QKeySequence::StandardKey, TCaretMove> kMoves[] = {
        {QKeySequence::MoveToPreviousChar, TCaretMove::CharacterBack},
        {QKeySequence::SelectPreviousChar, TCaretMove::CharacterBack},
        {QKeySequence::MoveToNextChar, TCaretMove::CharacterForward},
        {QKeySequence::SelectNextChar, TCaretMove::CharacterForward},
        {QKeySequence::MoveToPreviousWord, TCaretMove::WordBack},
        {QKeySequence::SelectPreviousWord, TCaretMove::WordBack},
        {QKeySequence::MoveToNextWord, TCaretMove::WordForward},
        {QKeySequence::SelectNextWord, TCaretMove::WordForward},
        {QKeySequence::MoveToPreviousLine, TCaretMove::RowUp},
        {QKeySequence::SelectPreviousLine, TCaretMove::RowUp},
        {QKeySequence::MoveToNextLine, TCaretMove::RowDown},
        {QKeySequence::SelectNextLine, TCaretMove::RowDown},
        {QKeySequence::MoveToStartOfLine, TCaretMove::RowStart},
        {QKeySequence::SelectStartOfLine, TCaretMove::RowStart},
        {QKeySequence::MoveToEndOfLine, TCaretMove::RowEnd},
        {QKeySequence::SelectEndOfLine, TCaretMove::RowEnd},
        {QKeySequence::MoveToPreviousPage, TCaretMove::PageUp},
        {QKeySequence::SelectPreviousPage, TCaretMove::PageUp},
        {QKeySequence::MoveToNextPage, TCaretMove::PageDown},
        {QKeySequence::SelectNextPage, TCaretMove::PageDown},
        {QKeySequence::MoveToStartOfDocument, TCaretMove::LogStart},
        {QKeySequence::SelectStartOfDocument, TCaretMove::LogStart},
        {QKeySequence::MoveToEndOfDocument, TCaretMove::LogEnd},
        {QKeySequence::SelectEndOfDocument, TCaretMove::LogEnd},
    };
    for (const auto &[keys, move] : kMoves)
        if (key.matches(keys))
            return move;
    return std::nullopt;
}

qsizetype TLogView::caretTarget(TCaretMove move)
{
    const qsizetype size = m_log->size();
    const auto word = [this](qsizetype position) { return WordAround(*m_log, position); };
    switch (move) {
    case TCaretMove::CharacterBack:
        return std::max<qsizetype>(0, m_cursor - 1);
    case TCaretMove::CharacterForward:
        return std::min(size, m_cursor + 1);
    case TCaretMove::WordBack: {
        // To the start of the word the caret is in, or of the one before.
        const qsizetype start = UnitAtOffset(size, m_cursor, word).first;
        return start < m_cursor ? start : UnitBeforeOffset(size, m_cursor, word).first;
    }
    case TCaretMove::WordForward:
        return m_cursor >= size ? size : UnitAtOffset(size, m_cursor, word).second;
    case TCaretMove::RowStart:
        return rowStart(placeOf(m_cursor));
    case TCaretMove::RowEnd:
        return rowCaretEnd(placeOf(m_cursor));
    case TCaretMove::LogStart:
        return 0;
    case TCaretMove::LogEnd:
        return size;
    case TCaretMove::RowUp:
    case TCaretMove::RowDown:
    case TCaretMove::PageUp:
    case TCaretMove::PageDown:
        break;
    }
    // Up and down keep to the column the caret set out from; past the first
    // or the last row the caret goes to the log's start or end.
    if (!m_goalX)
        m_goalX = xOf(m_cursor);
    const int rows = move == TCaretMove::RowUp || move == TCaretMove::RowDown ? 1 : visibleRows();
    const bool down = move == TCaretMove::RowDown || move == TCaretMove::PageDown;
    const TRowPlace from = placeOf(m_cursor);
    const std::optional<TRowPlace> to = down ? placeBelow(from, rows) : placeAbove(from, rows);
    if (!to)
        return down ? size : 0;
    return positionIn(*to, *m_goalX);
}

void TLogView::moveCaret(TCaretMove move, bool extend)
{
    const bool vertical = move == TCaretMove::RowUp || move == TCaretMove::RowDown || move == TCaretMove::PageUp
                          || move == TCaretMove::PageDown;
    if (!vertical)
        m_goalX.reset();
    qsizetype target = caretTarget(move);
    // Without Shift, Left and Right first let go of a selection at its near end.
    if (!extend && selectionEnd() > selectionStart()) {
        if (move == TCaretMove::CharacterBack)
            target = selectionStart();
        else if (move == TCaretMove::CharacterForward)
            target = selectionEnd();
    }
    // A page scrolls the view by a page, so the caret keeps its place on it.
    if (move == TCaretMove::PageUp || move == TCaretMove::PageDown)
        verticalScrollBar()->triggerAction(move == TCaretMove::PageDown ? QAbstractSlider::SliderPageStepAdd
                                                                        : QAbstractSlider::SliderPageStepSub);
    setSelection(extend ? m_anchor : target, target);
    ensureCaretShown();
}

void TLogView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (const std::optional<TCaretMove> move = caretMoveOf(*event)) {
        moveCaret(*move, event->modifiers() & Qt::ShiftModifier);
        return;
    }
    // Ctrl+Tab and the rest go on to the window.
    event->ignore();
}

void TLogView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copying = menu.addAction(QStringLiteral("&Копировать"), this, &TLogView::copy);
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(selectionEnd() > selectionStart());
    QAction *all = menu.addAction(QStringLiteral("Выделить &всё"), this, &TLogView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!m_log->isEmpty());
    menu.exec(event->globalPos());
}

void TLogView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

void TLogView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blinking.stop();
    viewport()->update();
}

// The caret shows at once where it moved to, and blinks as the platform's
// caret does while the log has the focus.
void TLogView::restartBlinking()
{
    m_caretOn = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime > 0)
        m_blinking.start(flashTime / 2, this);
    else
        m_blinking.stop();
}

void TLogView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blinking.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretOn = !m_caretOn;
    viewport()->update();
}

// What a new log tells assistive technology: the old text removed, the new
// inserted, each cut as its events carry it, their lengths those of the
// texts they carry. The texts are made only for a listener: with none, a
// sort's click does without writing out its first 64 Ki characters.
void TLogView::announceNewText(const TLogCaption &before)
{
    if (!QAccessible::isActive())
        return;
    const auto announced = [](const TLogCaption &log) {
        return log.mid(0, BoundedEnd(log, 0, log.size(), kAnnouncedChars));
    };
    if (const QString removed = announced(before); !removed.isEmpty()) {
        QAccessibleTextRemoveEvent removal(this, 0, removed);
        QAccessible::updateAccessibility(&removal);
    }
    if (const QString inserted = announced(*m_log); !inserted.isEmpty()) {
        QAccessibleTextInsertEvent insertion(this, 0, inserted);
        QAccessible::updateAccessibility(&insertion);
    }
}
