#include "stepgrid.h"

#include "platform/intconv.h"
#include "steps/overviewmarks.h"
#include "steps/stepgridaccessible.h"
#include "widgetkit/numberwidth.h"
#include "widgetkit/sansface.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The sizes the cells' digits zoom through, in pixels; a row of six values
// at the default fills about half of a classroom projector's width.
constexpr std::array<int, 11> kPixelSizes{16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96};
constexpr int kDefaultPixelSize = 32;
// Where the cells stop shrinking to fit the row in the width: still read
// across a classroom on a projector, and 30 values fit a full-HD screen.
constexpr int kSmallestFitted = 20;
// Well under half a second, so a pupil sees where the values went but is
// never kept waiting.
constexpr int kMovementMs = 350;

QFont cellFontOf(const QFont &base, int pixelSize)
{
    return SansFace(base, pixelSize);
}

// Room round a cell's digits, and the gap between two cells, which is a
// target of its own in binary insertion.
int paddingOf(int pixelSize)
{
    return pixelSize / 2;
}

int gapOf(int pixelSize)
{
    return std::max(12, pixelSize / 2);
}

} // namespace

TStepGrid::TStepGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    InstallStepGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setBackgroundRole(QPalette::Window);
    m_pixelSize = m_zoomSize = kDefaultPixelSize;
    m_movement.setStartValue(0.0);
    m_movement.setEndValue(1.0);
    m_movement.setDuration(kMovementMs);
    m_movement.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_movement, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        viewport()->update();
    });
    connect(&m_movement, &QVariantAnimation::finished, this, &TStepGrid::finishMovement);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TStepGrid::viewChanged);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TStepGrid::viewChanged);
    remeasure();
}

QColor TStepGrid::wrongColour()
{
    return {178, 34, 34};
}

QString TStepGrid::wrongMark()
{
    return QStringLiteral("✗");
}

void TStepGrid::redraw()
{
    viewport()->update();
    emit viewChanged();
}

void TStepGrid::setLesson(std::shared_ptr<const TStepLesson> lesson)
{
    finishMovement();
    m_lesson = std::move(lesson);
    m_announcement.clear();
    ForgetStepGridChildren(this);
    fitCells();
    m_highlight = defaultChoice();
    horizontalScrollBar()->setValue(0);
    ensureChoiceVisible();
    redraw();
    if (hasFocus())
        tellFocusedChoice();
}

void TStepGrid::lessonChanged(TLessonChanges changes)
{
    const bool stepped = changes.testFlag(TLessonChange::Stepped);
    if (stepped || (m_lesson && !m_lesson->finished() && !m_lesson->isChoice(m_highlight))) {
        finishMovement();
        if (stepped && m_lesson->lastMovement().kind != TRowMovement::TKind::None) {
            m_progress = 0;
            // Any key or click anywhere in the window ends the movement
            // before it does what it does.
            QCoreApplication::instance()->installEventFilter(this);
            m_movement.start();
        }
        m_highlight = defaultChoice();
        ensureChoiceVisible();
    }
    redraw();
}

void TStepGrid::finishMovement()
{
    m_movement.stop();
    m_progress = 1;
    QCoreApplication::instance()->removeEventFilter(this);
    viewport()->update();
}

bool TStepGrid::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == window())
        finishMovement();
    return false;
}

// Direct exchange starts at the place the step fills; binary insertion
// right behind the sorted part, next to the value it places.
qint32 TStepGrid::defaultChoice() const
{
    if (!m_lesson || m_lesson->finished())
        return 0;
    return m_lesson->choosesGaps() ? m_lesson->lastChoice() : m_lesson->firstChoice();
}

void TStepGrid::setHighlight(qint32 choice)
{
    if (!m_lesson || !m_lesson->isChoice(choice) || choice == m_highlight)
        return;
    m_highlight = choice;
    m_announcement.clear();
    ensureChoiceVisible();
    redraw();
    if (hasFocus())
        tellFocusedChoice();
}

void TStepGrid::setTagsShown(bool shown)
{
    if (shown == m_tagsShown)
        return;
    m_tagsShown = shown;
    fitCells();
    ensureChoiceVisible();
    redraw();
}

QString TStepGrid::cellText(qint32 slot) const
{
    const qint32 value = m_lesson->value(slot);
    return m_tagsShown ? TaggedValueText(value, m_lesson->tagOf(slot)) : IntToStr(value);
}

void TStepGrid::zoom(bool larger)
{
    const auto at = std::find(kPixelSizes.begin(), kPixelSizes.end(), m_pixelSize);
    if (larger && at + 1 != kPixelSizes.end())
        m_zoomSize = *(at + 1);
    else if (!larger && at != kPixelSizes.begin())
        m_zoomSize = *(at - 1);
    else
        return;
    fitCells();
    ensureChoiceVisible();
    redraw();
}

// Every cell is as wide as the widest value in bold, so that the cells
// stand in a straight row and a value does not change its width when it
// becomes bold.
void TStepGrid::remeasure()
{
    m_cellFont = cellFontOf(font(), m_pixelSize);
    QFont bold = m_cellFont;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    m_cellWidth = widestValue(metrics) + 2 * paddingOf(m_pixelSize);
    m_cellHeight = metrics.height() + paddingOf(m_pixelSize);
    m_gapWidth = gapOf(m_pixelSize);
    m_placeFont = cellFontOf(font(), std::max(12, m_pixelSize * 9 / 20));
    m_markFont = cellFontOf(font(), std::max(14, m_pixelSize * 3 / 5));
    m_markFont.setBold(true);
    m_markRow = QFontMetrics(m_markFont).height() + 2;
    m_placeRow = QFontMetrics(m_placeFont).height() + 8;
    updateGeometry();
    updateScrollBar();
}

int TStepGrid::widestValue(const QFontMetrics &metrics) const
{
    int widest = metrics.horizontalAdvance(QStringLiteral("00"));
    if (!m_lesson)
        return widest;
    const auto advances = TNumberAdvances<int>::of(metrics);
    for (qint32 slot = 1; slot <= m_lesson->size(); ++slot)
        widest = std::max(widest, advances.widthOf(m_lesson->value(slot)));
    // Tags are shown on short rows only, so measuring each is cheap.
    if (m_tagsShown)
        for (qint32 slot = 1; slot <= m_lesson->size(); ++slot)
            widest = std::max(widest, metrics.horizontalAdvance(cellText(slot)));
    return widest;
}

int TStepGrid::wholeRowWidth() const
{
    const int size = std::min(m_zoomSize, kSmallestFitted);
    QFont bold = cellFontOf(font(), size);
    bold.setBold(true);
    const int cellWidth = widestValue(QFontMetrics(bold)) + 2 * paddingOf(size);
    const qint32 cells = m_lesson ? m_lesson->size() : 0;
    return gapOf(size) + cells * (cellWidth + gapOf(size)) + 2 * frameWidth();
}

QSize TStepGrid::sizeHint() const
{
    const qint32 cells = m_lesson ? m_lesson->size() : 0;
    const int height =
        m_markRow + m_cellHeight + m_placeRow + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
    return {std::min(m_gapWidth + cells * pitch(), 800) + 2 * frameWidth(), height};
}

QSize TStepGrid::minimumSizeHint() const
{
    return {pitch() * 2, sizeHint().height()};
}

// The size chosen, or the largest below it at which the row fits the width,
// but never below kSmallestFitted unless that was chosen.
void TStepGrid::fitCells()
{
    const qint32 cells = m_lesson ? m_lesson->size() : 0;
    for (auto size = kPixelSizes.rbegin(); size != kPixelSizes.rend(); ++size) {
        if (*size > m_zoomSize)
            continue;
        m_pixelSize = *size;
        remeasure();
        if (*size <= kSmallestFitted || m_gapWidth + cells * pitch() <= viewport()->width())
            return;
    }
}

void TStepGrid::updateScrollBar()
{
    const qint32 cells = m_lesson ? m_lesson->size() : 0;
    const int content = m_gapWidth + cells * pitch();
    QScrollBar *bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->width()));
    bar->setPageStep(viewport()->width());
    bar->setSingleStep(pitch());
}

void TStepGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        fitCells();
    updateScrollBar();
}

int TStepGrid::scrolled() const
{
    return horizontalScrollBar()->value();
}

QRect TStepGrid::cellRect(qint32 slot) const
{
    return {m_gapWidth + (slot - 1) * pitch() - scrolled(), m_markRow, m_cellWidth, m_cellHeight};
}

QRect TStepGrid::gapRect(qint32 gap) const
{
    return {gap * pitch() - scrolled(), m_markRow, m_gapWidth, m_cellHeight};
}

TStepGrid::TShownPart TStepGrid::shownPart() const
{
    const qint32 cells = m_lesson ? m_lesson->size() : 0;
    const auto positionOf = [&](int x) { return std::clamp(qreal(x - m_gapWidth / 2) / pitch(), 0.0, qreal(cells)); };
    return {positionOf(scrolled()), positionOf(scrolled() + viewport()->width())};
}

void TStepGrid::centreOn(qreal position)
{
    horizontalScrollBar()->setValue(int(std::lround(m_gapWidth / 2 + position * pitch() - viewport()->width() / 2.0)));
}

bool TStepGrid::scrolls() const
{
    return horizontalScrollBar()->maximum() > 0;
}

void TStepGrid::ensureChoiceVisible()
{
    if (!m_lesson || m_lesson->finished())
        return;
    const QRect shown = m_lesson->choosesGaps() ? gapRect(m_highlight) : cellRect(m_highlight);
    // With the neighbours of a gap in view, it is seen between its values.
    const QRect wanted = shown.adjusted(-m_cellWidth / 2, 0, m_cellWidth / 2, 0);
    QScrollBar *bar = horizontalScrollBar();
    if (wanted.left() < 0)
        bar->setValue(bar->value() + wanted.left());
    else if (wanted.right() >= viewport()->width())
        bar->setValue(bar->value() + wanted.right() - viewport()->width() + 1);
}

TStepGrid::TPlace TStepGrid::placeAt(const QPoint &point) const
{
    const int x = std::max(0, point.x() + scrolled());
    const auto before = qint32(x / pitch()); // the slot before the gap, from 0
    const int within = x - before * pitch();
    if (within < m_gapWidth)
        return {before, 0, false};
    return {-1, before + 1, within - m_gapWidth >= m_cellWidth / 2};
}

std::optional<qint32> TStepGrid::choiceAt(const QPoint &point) const
{
    if (!m_lesson || m_lesson->finished())
        return std::nullopt;
    const TPlace place = placeAt(point);
    qint32 choice = place.cell;
    if (m_lesson->choosesGaps()) {
        // A gap answers for itself; a sorted cell by its halves, the left one
        // for the gap before it and the right one for the gap after it.
        if (place.cell > m_lesson->lastChoice())
            return std::nullopt;
        choice = place.gap >= 0 ? place.gap : place.rightHalf ? place.cell : place.cell - 1;
    } else if (place.gap >= 0) {
        // Only a cell answers: a click between two cells misses both.
        return std::nullopt;
    }
    if (!m_lesson->isChoice(choice))
        return std::nullopt;
    return choice;
}

void TStepGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (const std::optional<qint32> choice = choiceAt(event->position().toPoint())) {
        setHighlight(*choice);
        emit answered(*choice);
    }
}

void TStepGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    const bool choosing = m_lesson && !m_lesson->finished();
    switch (event->key()) {
    case Qt::Key_Home:
        if (choosing)
            setHighlight(m_lesson->firstChoice());
        return;
    case Qt::Key_End:
        if (choosing)
            setHighlight(m_lesson->lastChoice());
        return;
    case Qt::Key_Left:
        if (choosing)
            setHighlight(m_highlight - 1);
        return;
    case Qt::Key_Right:
        if (choosing)
            setHighlight(m_highlight + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (choosing)
            emit answered(m_highlight);
        return;
    case Qt::Key_Space:
        emit revealRequested();
        return;
    case Qt::Key_Backspace:
        emit backRequested();
        return;
    default:
        break;
    }
    // The letters of "Да" and "Нет" in a Russian layout, or Y and N in a
    // Latin one, on the same keys.
    const QString typed = event->text().toUpper();
    if (event->key() == Qt::Key_Y || typed == QStringLiteral("Д"))
        emit compared(true);
    else if (event->key() == Qt::Key_N || typed == QStringLiteral("Н"))
        emit compared(false);
    else
        event->ignore();
}

void TStepGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    redraw();
    // Qt tells of the grid's own focus once this returns; the choice comes
    // after it, so that a screen reader ends on the choice.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                tellFocusedChoice();
        },
        Qt::QueuedConnection);
}

void TStepGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    redraw();
}

void TStepGrid::announce(const QString &text)
{
    m_announcement = text;
    if (!hasFocus())
        return;
    // Children made anew are new objects to a screen reader, which
    // speaks a focus on the object it already stands on not at all.
    ForgetStepGridChildren(this);
    tellFocusedChoice();
}

void TStepGrid::tellFocusedChoice()
{
    if (!QAccessible::isActive() || !m_lesson)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // At the end there is no choice; the row itself tells the end.
    if (!m_lesson->finished())
        focus.setChild(StepGridChildOf(*m_lesson, m_highlight));
    QAccessible::updateAccessibility(&focus);
}

int TStepGrid::movingLeft(qint32 slot) const
{
    const int to = cellRect(slot).left();
    const int from = cellRect(m_lesson->lastMovement().from(slot)).left();
    return int(std::lround(from + (to - from) * m_progress));
}

void TStepGrid::drawCell(QPainter &painter, qint32 slot, int left) const
{
    const QRect cell(left, m_markRow, m_cellWidth, m_cellHeight);
    const bool bold = slot <= m_lesson->boldSlots();
    const std::array<qint32, 2> underlined = m_lesson->underlinedSlots();
    // Grey means settled, in either method and in the overview; bold marks
    // the sorted part in both methods.
    const bool inserting = m_lesson->method() == TStepMethod::BinaryInsertion;
    painter.fillRect(cell, palette().color(slot <= SettledSlots(*m_lesson) ? QPalette::Button : QPalette::Base));
    const bool next = inserting && !m_lesson->finished() && slot == m_lesson->boldSlots() + 1;
    QPen frame(palette().color(QPalette::WindowText), next ? 3 : 1);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.drawRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5));
    QFont font = m_cellFont;
    font.setBold(bold);
    font.setUnderline(std::find(underlined.begin(), underlined.end(), slot) != underlined.end());
    painter.setFont(font);
    painter.drawText(cell, Qt::AlignCenter, cellText(slot));
}

void TStepGrid::drawChoiceMarks(QPainter &painter) const
{
    if (m_lesson->choosesGaps())
        drawGapTargets(painter);
    if (hasFocus())
        drawHighlight(painter);
    // Over the highlight, so that a wrong answer stays seen where it stands.
    const bool gaps = m_lesson->choosesGaps();
    painter.setFont(m_markFont);
    for (qint32 choice : m_lesson->wrongChoices()) {
        const QRect mark = gaps ? gapRect(choice) : cellRect(choice);
        QPen pen(wrongColour(), 3, Qt::DashLine);
        painter.setPen(pen);
        if (gaps)
            painter.drawLine(mark.center().x(), mark.top(), mark.center().x(), mark.bottom());
        else
            painter.drawRect(mark.adjusted(3, 3, -3, -3));
        painter.drawText(QRect(mark.center().x() - m_cellWidth / 2, 0, m_cellWidth, m_markRow), Qt::AlignCenter,
                         wrongMark());
    }
}

// Every gap that answers is seen before it is chosen: an open point under
// it, where the chosen one's point is filled.
void TStepGrid::drawGapTargets(QPainter &painter) const
{
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    const int side = m_placeRow - 6;
    const int last = std::min(m_lesson->lastChoice(), qint32((scrolled() + viewport()->width()) / pitch()) + 1);
    for (qint32 gap = std::max(0, qint32(scrolled() / pitch()) - 1); gap <= last; ++gap) {
        const QRect place = gapRect(gap);
        const int middle = place.center().x();
        const int top = place.bottom() + 4;
        painter.drawPolygon(QPolygon(
            {QPoint(middle, top), QPoint(middle - side / 2, top + side), QPoint(middle + side / 2, top + side)}));
    }
}

void TStepGrid::drawHighlight(QPainter &painter) const
{
    const QColor highlight = palette().color(QPalette::Highlight);
    if (!m_lesson->choosesGaps()) {
        painter.setPen(QPen(highlight, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(m_highlight).adjusted(-2, -2, 2, 2));
        return;
    }
    // A bar between the cells, with a point under it in the row of places.
    const QRect chosen = gapRect(m_highlight);
    const int middle = chosen.center().x();
    const int bar = std::max(4, m_gapWidth / 2);
    painter.fillRect(QRect(middle - bar / 2, chosen.top() - 2, bar, chosen.height() + 4), highlight);
    QPainterPath point;
    const int top = chosen.bottom() + 4;
    const int side = m_placeRow - 6;
    point.moveTo(middle, top);
    point.lineTo(middle - side / 2, top + side);
    point.lineTo(middle + side / 2, top + side);
    point.closeSubpath();
    painter.fillPath(point, highlight);
}

void TStepGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (!m_lesson || m_lesson->size() == 0)
        return;
    const qint32 cells = m_lesson->size();
    const qint32 first = std::clamp(qint32(scrolled() / pitch()), 1, cells);
    const qint32 last = std::clamp(qint32((scrolled() + viewport()->width()) / pitch()) + 1, 1, cells);
    const TRowMovement &movement = m_lesson->lastMovement();
    const bool moving = m_progress < 1 && movement.kind != TRowMovement::TKind::None;
    const auto isMoving = [&](qint32 slot) { return moving && movement.from(slot) != slot; };

    // The places stay where they are; the values move over them.
    painter.setFont(m_placeFont);
    painter.setPen(palette().color(QPalette::WindowText));
    for (qint32 slot = first; slot <= last; ++slot) {
        const QRect cell = cellRect(slot);
        painter.drawText(QRect(cell.left(), cell.bottom() + 1, cell.width(), m_placeRow), Qt::AlignCenter,
                         QString::number(slot));
    }
    for (qint32 slot = first; slot <= last; ++slot)
        if (!isMoving(slot))
            drawCell(painter, slot, cellRect(slot).left());
    // The moving values pass over the others.
    if (moving) {
        for (qint32 slot = movement.first; slot <= movement.last; ++slot) {
            const int left = movingLeft(slot);
            if (isMoving(slot) && left + m_cellWidth >= 0 && left < viewport()->width())
                drawCell(painter, slot, left);
        }
    }
    if (m_lesson->lastStepCorrected())
        drawCorrection(painter);
    if (!moving)
        drawProbes(painter);
    if (!m_lesson->finished()) {
        drawComparison(painter);
        drawChoiceMarks(painter);
    }
}

// The values the last step's search compared, as "Сравнивались" lists them,
// marked by a ring over their cells.
void TStepGrid::drawProbes(QPainter &painter) const
{
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    const int side = std::max(6, m_markRow / 2);
    for (qint32 slot : m_lesson->probedSlots()) {
        const QRect cell = cellRect(slot);
        painter.drawEllipse(QRect(cell.center().x() - side / 2, (m_markRow - side) / 2, side, side));
    }
}

// A step the program made after a wrong answer in a test is marked over the
// value it placed, so that the pupil sees it was not theirs.
void TStepGrid::drawCorrection(QPainter &painter) const
{
    const qint32 placed = m_lesson->underlinedSlots()[0];
    if (placed == 0)
        return;
    const QRect cell = cellRect(placed);
    painter.setPen(wrongColour());
    painter.setFont(m_placeFont);
    painter.drawText(QRect(cell.left() - m_gapWidth, 0, cell.width() + 2 * m_gapWidth, m_markRow), Qt::AlignCenter,
                     QStringLiteral("испр."));
}

// The comparison asked: the part binary insertion still searches, bracketed
// under its cells, and the value direct exchange holds as the smallest so
// far, marked over its cell.
void TStepGrid::drawComparison(QPainter &painter) const
{
    const TComparison &comparison = m_lesson->comparison();
    if (comparison.slot == 0)
        return;
    const QColor colour = palette().color(QPalette::Highlight);
    // Without the focus, as in a playback, the compared cell is framed all
    // the same.
    if (!hasFocus()) {
        painter.setPen(QPen(colour, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(comparison.slot).adjusted(-2, -2, 2, 2));
    }
    if (comparison.left > 0) {
        const QRect first = cellRect(comparison.left);
        const QRect last = cellRect(comparison.right - 1);
        const int y = first.bottom() + 3;
        painter.setPen(QPen(colour, 3));
        painter.drawLine(first.left(), y, last.right(), y);
        painter.drawLine(first.left(), y, first.left(), y - m_cellHeight / 4);
        painter.drawLine(last.right(), y, last.right(), y - m_cellHeight / 4);
        return;
    }
    const QRect smallest = cellRect(comparison.against);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(m_placeFont);
    painter.drawText(QRect(smallest.left(), 0, smallest.width(), m_markRow), Qt::AlignCenter, QStringLiteral("мин"));
}
