#include "logview.h"

#include "logview/logaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

// A background measuring step takes no longer than this, so the window keeps
// answering while the rows of a long log are counted.
constexpr qint64 kMeasureSliceMs = 4;

// What a new log sends to assistive technology in its text-changed event;
// the rest is read through the text interface.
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
    // Reached by a click and by Ctrl+Tab, never by Tab: the form's tab order
    // stays what it was.
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setCursor(Qt::IBeamCursor);
    m_rows.setFont(font());
    m_measure.setInterval(0);
    connect(&m_measure, &QTimer::timeout, this, &TLogView::measureSome);
}

void TLogView::showLog(const TLogCaption &log)
{
    if (&log == m_log && log.revision() == m_shownRevision)
        return;
    m_log = &log;
    m_shownRevision = log.revision();
    setToolTip(log.summary());
    m_anchor = m_cursor = 0;
    m_topLine = 0;
    m_topRow = 0;
    m_rows.setPasses(log.passes());
    relayout();
    announceNewText();
}

int TLogView::rowHeight() const
{
    return std::max({1, QFontMetrics(m_rows.font()).lineSpacing(), QFontMetrics(m_rows.boldFont()).lineSpacing()});
}

int TLogView::visibleRows() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

// Starts the rows anew at the viewport's width: every guess from the length
// of its line, the pass lines' from the first of them, which is broken now.
void TLogView::relayout()
{
    m_rows.setWidth(std::max(1, viewport()->width()));
    for (TBrokenLine &line : m_brokenLines)
        line = TBrokenLine();
    const qsizetype lines = m_log ? m_log->lineCount() : 0;
    m_lineRows.assign(std::size_t(lines), 1);
    if (m_log) {
        const qsizetype passLines = m_log->passLineCount();
        const int passGuess = passLines > 0 ? int(broken(0).rowStarts.size()) : 1;
        for (qsizetype i = 0; i < lines; ++i)
            m_lineRows[std::size_t(i)] = i < passLines ? passGuess : m_rows.estimatedRows(m_log->lineLength(i));
    }
    m_measuredLines = 0;
    m_measureOrder.clear();
    m_topLine = std::min(m_topLine, std::max<qsizetype>(0, lines - 1));
    // The rows are counted once the first frame is painted, so the log shows
    // before any of that work.
    m_measure.stop();
    m_measureAfterPaint = lines > 0;
    updateScrollRange();
    viewport()->update();
}

void TLogView::measureSome()
{
    if (!m_log) {
        m_measure.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const qsizetype lines = m_log->lineCount();
    const qsizetype passLines = m_log->passLineCount();
    const TPassRecord &passes = m_log->passes();
    while (m_measuredLines < lines && clock.elapsed() < kMeasureSliceMs) {
        const qsizetype line = m_measuredLines;
        int rows = 1;
        if (line < passLines) {
            if (line == 0)
                passes.orderAfter(1, m_measureOrder);
            else
                passes.advance(line + 1, m_measureOrder);
            rows = m_rows.passRows(m_measureOrder, passes.boldSlots(line + 1), nullptr);
        } else {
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

void TLogView::setLineRows(qsizetype line, int rows) const
{
    int &known = m_lineRows[std::size_t(line)];
    if (known != rows) {
        known = rows;
        m_rowsChanged = true;
    }
}

const TLogView::TBrokenLine &TLogView::broken(qsizetype line) const
{
    for (const TBrokenLine &known : m_brokenLines)
        if (known.line == line)
            return known;
    TBrokenLine &fresh = m_brokenLines[m_nextBroken];
    m_nextBroken = (m_nextBroken + 1) % m_brokenLines.size();
    fresh = TBrokenLine();
    fresh.line = line;
    fresh.rowStarts.push_back(0);
    if (line < m_log->passLineCount()) {
        std::vector<qint32> order;
        m_log->passes().orderAfter(line + 1, order);
        fresh.text = m_log->passes().lineText(order);
        fresh.marks = m_log->passes().lineMarks(order, line + 1);
        m_rows.passRows(order, m_log->passes().boldSlots(line + 1), &fresh.rowStarts);
    } else {
        fresh.text = m_log->line(line);
        m_rows.textRows(fresh.text, &fresh.rowStarts);
    }
    setLineRows(line, int(fresh.rowStarts.size()));
    return fresh;
}

std::unique_ptr<QTextLayout> TLogView::rowLayout(const TBrokenLine &line, std::size_t row) const
{
    const qsizetype start = line.rowStarts[row];
    const qsizetype end = line.rowEnd(row);
    auto layout = std::make_unique<QTextLayout>(line.text.mid(start, end - start), m_rows.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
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

std::optional<TLogView::TRowPlace> TLogView::placeBelow(TRowPlace place, int rows) const
{
    const qsizetype lines = m_log ? m_log->lineCount() : 0;
    while (place.line < lines) {
        const int count = int(broken(place.line).rowStarts.size());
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

void TLogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (m_log && !m_lineRows.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        const int height = rowHeight();
        const qsizetype selectedFrom = selectionStart();
        const qsizetype selectedTo = selectionEnd();
        std::optional<TRowPlace> place = placeBelow(topPlace(), 0);
        for (int y = 0; place && y < viewport()->height(); y += height) {
            const TBrokenLine &line = broken(place->line);
            const std::unique_ptr<QTextLayout> layout = rowLayout(line, std::size_t(place->row));
            QList<QTextLayout::FormatRange> selection;
            const qsizetype rowStart = m_log->lineStart(place->line) + line.rowStarts[std::size_t(place->row)];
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
            place = placeBelow(*place, 1);
        }
    }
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
    // Rows found exact while painting move the scroll bar after the paint.
    if (m_rowsChanged && !m_rangePending) {
        m_rangePending = true;
        QMetaObject::invokeMethod(this, &TLogView::updateScrollRange, Qt::QueuedConnection);
    }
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
        if (m_log)
            m_rows.setPasses(m_log->passes());
        relayout();
    }
}

qsizetype TLogView::positionAt(const QPoint &point) const
{
    if (!m_log || m_lineRows.empty())
        return 0;
    const std::optional<TRowPlace> place = placeBelow(topPlace(), std::max(0, point.y()) / rowHeight());
    if (!place)
        return m_log->size();
    const TBrokenLine &line = broken(place->line);
    const std::unique_ptr<QTextLayout> layout = rowLayout(line, std::size_t(place->row));
    const int column = layout->lineAt(0).xToCursor(std::max(0, point.x()));
    return m_log->lineStart(place->line) + line.rowStarts[std::size_t(place->row)] + column;
}

std::pair<qsizetype, qsizetype> TLogView::rowAround(qsizetype position) const
{
    if (!m_log || m_log->isEmpty())
        return {0, 0};
    position = std::clamp<qsizetype>(position, 0, m_log->size());
    const qsizetype lineIndex = m_log->lineAt(position);
    const TBrokenLine &line = broken(lineIndex);
    const qsizetype start = m_log->lineStart(lineIndex);
    const auto after = std::upper_bound(line.rowStarts.begin(), line.rowStarts.end(), position - start);
    const auto row = std::size_t(after - line.rowStarts.begin()) - 1;
    return {start + line.rowStarts[row], start + line.rowEnd(row)};
}

QRect TLogView::characterRect(qsizetype position) const
{
    if (!m_log || m_lineRows.empty() || position < 0 || position >= m_log->size())
        return {};
    const qsizetype lineIndex = m_log->lineAt(position);
    if (lineIndex < m_topLine)
        return {};
    const TBrokenLine &line = broken(lineIndex);
    const qsizetype column = position - m_log->lineStart(lineIndex);
    const auto after = std::upper_bound(line.rowStarts.begin(), line.rowStarts.end(), column);
    const int row = int(after - line.rowStarts.begin()) - 1;
    // Rows from the top of the view down to that row, looked at no further
    // than the view shows.
    qint64 shownRow = 0;
    for (qsizetype l = m_topLine; l < lineIndex && shownRow <= visibleRows(); ++l)
        shownRow += qint64(broken(l).rowStarts.size()) - (l == m_topLine ? m_topRow : 0);
    shownRow += row - (lineIndex == m_topLine ? m_topRow : 0);
    if (shownRow < 0 || shownRow >= visibleRows())
        return {};
    const TBrokenLine &same = broken(lineIndex);
    const std::unique_ptr<QTextLayout> layout = rowLayout(same, std::size_t(row));
    const int at = int(column - same.rowStarts[std::size_t(row)]);
    const QTextLine textLine = layout->lineAt(0);
    const qreal left = textLine.cursorToX(at);
    const qreal right = textLine.cursorToX(at + 1);
    const int top = int(shownRow) * rowHeight();
    return QRect(QPoint(int(left), top), QPoint(int(std::max(left, right - 1)), top + rowHeight() - 1));
}

void TLogView::ensureVisible(qsizetype position)
{
    if (!m_log || m_lineRows.empty())
        return;
    position = std::clamp<qsizetype>(position, 0, m_log->size());
    const qsizetype lineIndex = m_log->lineAt(position);
    const TBrokenLine &line = broken(lineIndex);
    const auto after =
        std::upper_bound(line.rowStarts.begin(), line.rowStarts.end(), position - m_log->lineStart(lineIndex));
    const int row = int(after - line.rowStarts.begin()) - 1;
    if (m_rowsChanged)
        updateScrollRange();
    const qint64 target = rowOfPlace({lineIndex, row});
    const qint64 top = verticalScrollBar()->value();
    if (target < top || target >= top + visibleRows())
        scrollToRow(target - visibleRows() / 2);
}

void TLogView::setSelection(qsizetype anchor, qsizetype cursor)
{
    const qsizetype size = m_log ? m_log->size() : 0;
    m_anchor = std::clamp<qsizetype>(anchor, 0, size);
    m_cursor = std::clamp<qsizetype>(cursor, 0, size);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, int(selectionStart()), int(selectionEnd()));
        event.setCursorPosition(int(m_cursor));
        QAccessible::updateAccessibility(&event);
    }
}

void TLogView::selectAll()
{
    setSelection(0, m_log ? m_log->size() : 0);
}

QString TLogView::selectedText() const
{
    if (!m_log)
        return {};
    QString text = m_log->mid(selectionStart(), selectionEnd() - selectionStart());
    text.replace(TLogCaption::LineBreak, QLatin1Char('\n'));
    return text;
}

void TLogView::copy() const
{
    if (selectionEnd() == selectionStart())
        return;
    try {
        QApplication::clipboard()->setText(selectedText());
    } catch (const std::bad_alloc &) {
        // A selection of hundreds of megabytes may not fit twice; the
        // clipboard keeps what it had.
        QApplication::beep();
    }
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
    if (event->button() == Qt::LeftButton)
        m_selecting = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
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
    // Without a caret, the keys that move one scroll the view.
    static constexpr std::pair<int, QAbstractSlider::SliderAction> kScrollKeys[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},   {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},     {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto &[key, action] : kScrollKeys) {
        if (event->key() == key) {
            verticalScrollBar()->triggerAction(action);
            return;
        }
    }
    // Ctrl+Tab and the rest go on to the form.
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
    all->setEnabled(m_log && !m_log->isEmpty());
    menu.exec(event->globalPos());
}

void TLogView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TLogView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TLogView::announceNewText()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(this, 0, QString(), m_log->mid(0, kAnnouncedChars));
    QAccessible::updateAccessibility(&event);
}
