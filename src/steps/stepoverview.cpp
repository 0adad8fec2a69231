#include "stepoverview.h"

#include "steps/stepgrid.h"
#include "widgetkit/accessiblefactory.h"
#include "widgetkit/classroomwidgets.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace {

// Room at the ends for the frame and the marks of the first and last slots.
constexpr int kSide = 8;
// Tall enough for the bars to tell the smaller values from the larger.
constexpr int kBarsHeight = 32;
constexpr int kMarkPixels = 14;
const QString kName = QStringLiteral("Обзор ряда");

// Where the bar of a slot ends: a pixel before the next where each value
// has room for that, so that the bars stand apart.
int barEnd(const TOverviewScale &scale, qint32 slot)
{
    const int left = scale.left(slot);
    const int right = scale.right(slot);
    return right - left >= 4 ? right - 1 : right;
}

// The overview as a slider over the places of the row: its value is the
// first place in view, and setting it scrolls the row there.
class TStepOverviewAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TStepOverviewAccessible(TStepOverview *overview) : QAccessibleWidget(overview, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return kName;
        if (t == QAccessible::Description)
            return overview()->shownText()
                   + QStringLiteral(" Стрелки, Page Up, Page Down, Home и End прокручивают ряд.");
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return overview()->firstShownPlace(); }
    void setCurrentValue(const QVariant &value) override { overview()->showFrom(value.toInt()); }
    QVariant maximumValue() const override { return places(); }
    QVariant minimumValue() const override { return places() > 0 ? 1 : 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TStepOverview *overview() const { return static_cast<TStepOverview *>(widget()); }
    qint32 places() const
    {
        const TStepLesson *lesson = overview()->grid()->lesson();
        return lesson ? lesson->size() : 0;
    }
};

} // namespace

TStepOverview::TStepOverview(TStepGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    InstallAccessibleFactory<TStepOverview, TStepOverviewAccessible>();
    // Tab reaches it for its keys; a click scrolls the row and leaves the
    // focus where the pupil answers.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Весь ряд: щёлкните место, чтобы показать его в ряду"));
    m_markFont = ClassroomFace(font(), kMarkPixels, true);
    m_markRow = QFontMetrics(m_markFont).height() + 2;
    connect(m_grid, &TStepGrid::viewChanged, this, &TStepOverview::follow);
    follow();
}

TOverviewMarks TStepOverview::marks() const
{
    const TStepLesson *lesson = m_grid->lesson();
    return lesson ? OverviewMarksOf(*lesson, m_grid->highlight(), m_grid->hasFocus()) : TOverviewMarks{};
}

QRect TStepOverview::strip() const
{
    return {kSide, m_markRow, std::max(1, width() - 2 * kSide), kBarsHeight};
}

TOverviewScale TStepOverview::scale() const
{
    const TStepLesson *lesson = m_grid->lesson();
    return {lesson ? lesson->size() : 0, strip().width()};
}

QSize TStepOverview::sizeHint() const
{
    return {400, minimumSizeHint().height()};
}

QSize TStepOverview::minimumSizeHint() const
{
    return {8 * kSide, 2 * m_markRow + kBarsHeight + 4};
}

void TStepOverview::showFrom(qint32 place)
{
    const TStepGrid::TShownPart shown = m_grid->shownPart();
    m_grid->centreOn(place - 1 + (shown.last - shown.first) / 2);
}

qint32 TStepOverview::firstShownPlace() const
{
    const TStepLesson *lesson = m_grid->lesson();
    if (!lesson || lesson->size() == 0)
        return 0;
    return std::min(qint32(std::lround(m_grid->shownPart().first)) + 1, lesson->size());
}

qint32 TStepOverview::lastShownPlace() const
{
    const TStepLesson *lesson = m_grid->lesson();
    if (!lesson || lesson->size() == 0)
        return 0;
    return std::clamp(qint32(std::lround(m_grid->shownPart().last)), firstShownPlace(), lesson->size());
}

QString TStepOverview::shownText() const
{
    const TStepLesson *lesson = m_grid->lesson();
    return QStringLiteral("Видны места %1–%2 из %3.")
        .arg(firstShownPlace())
        .arg(lastShownPlace())
        .arg(lesson ? lesson->size() : 0);
}

qreal TStepOverview::shownMiddle() const
{
    const TStepGrid::TShownPart shown = m_grid->shownPart();
    return (shown.first + shown.last) / 2;
}

void TStepOverview::follow()
{
    const bool wanted = m_grid->scrolls();
    if (wanted == isHidden())
        setVisible(wanted);
    update();
    const qint32 first = firstShownPlace();
    if (first == m_toldPlace)
        return;
    m_toldPlace = first;
    if (QAccessible::isActive() && isVisible()) {
        QAccessibleValueChangeEvent changed(this, first);
        QAccessible::updateAccessibility(&changed);
    }
}

void TStepOverview::centreAt(int x)
{
    m_grid->centreOn(scale().positionAt(x - strip().left()));
}

void TStepOverview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    centreAt(event->position().toPoint().x());
}

void TStepOverview::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        centreAt(event->position().toPoint().x());
}

// The arrows move the frame a twentieth of the strip, as far as a look at
// it tells; the pages move the row by what it shows.
void TStepOverview::keyPressEvent(QKeyEvent *event)
{
    const TStepLesson *lesson = m_grid->lesson();
    if (!lesson || (event->modifiers() & ~Qt::KeypadModifier)) {
        event->ignore();
        return;
    }
    const qreal stride = std::max<qreal>(1, lesson->size() / 20.0);
    const TStepGrid::TShownPart shown = m_grid->shownPart();
    const qreal page = std::max<qreal>(1, shown.last - shown.first);
    switch (event->key()) {
    case Qt::Key_Left:
        m_grid->centreOn(shownMiddle() - stride);
        return;
    case Qt::Key_Right:
        m_grid->centreOn(shownMiddle() + stride);
        return;
    case Qt::Key_PageUp:
        m_grid->centreOn(shownMiddle() - page);
        return;
    case Qt::Key_PageDown:
        m_grid->centreOn(shownMiddle() + page);
        return;
    case Qt::Key_Home:
        m_grid->centreOn(0);
        return;
    case Qt::Key_End:
        m_grid->centreOn(lesson->size());
        return;
    default:
        event->ignore();
    }
}

void TStepOverview::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TStepOverview::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TStepOverview::paintEvent(QPaintEvent *)
{
    const TStepLesson *lesson = m_grid->lesson();
    if (!lesson || lesson->size() == 0)
        return;
    QPainter painter(this);
    const TOverviewMarks marks = this->marks();
    drawBars(painter, marks);
    drawShownPart(painter);
    drawMarks(painter, marks);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// Grey under the settled part, as in the row; where more values than
// pixels share a column, the tallest of them stands for them.
void TStepOverview::drawBars(QPainter &painter, const TOverviewMarks &marks) const
{
    const TStepLesson &lesson = *m_grid->lesson();
    const QRect bars = strip();
    const TOverviewScale scale = this->scale();
    painter.fillRect(bars, palette().color(QPalette::Base));
    if (marks.settled > 0)
        painter.fillRect(QRect(bars.left(), bars.top(), scale.left(marks.settled + 1), bars.height()),
                         palette().color(QPalette::Button));
    qint32 lowest = lesson.value(1);
    qint32 highest = lowest;
    for (qint32 slot = 2; slot <= lesson.size(); ++slot) {
        lowest = std::min(lowest, lesson.value(slot));
        highest = std::max(highest, lesson.value(slot));
    }
    // The smallest value keeps a stub, so that no value is missing.
    const double span = double(highest) - double(lowest);
    const auto heightOf = [&](qint32 value) {
        return span == 0 ? bars.height() / 2
                         : 2 + int(std::lround((double(value) - lowest) / span * (bars.height() - 2)));
    };
    // Lighter than the ink, so that the frame and the marks stand out on
    // thousands of bars.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor base = palette().color(QPalette::Base);
    const QColor ink =
        QColor::fromRgbF(0.55f * text.redF() + 0.45f * base.redF(), 0.55f * text.greenF() + 0.45f * base.greenF(),
                         0.55f * text.blueF() + 0.45f * base.blueF());
    int column = -1;
    int columnEnd = 0;
    int tallest = 0;
    const auto drawColumn = [&] {
        if (column >= 0)
            painter.fillRect(QRect(bars.left() + column, bars.bottom() + 1 - tallest, columnEnd - column, tallest),
                             ink);
    };
    for (qint32 slot = 1; slot <= lesson.size(); ++slot) {
        const int left = scale.left(slot);
        if (left != column) {
            drawColumn();
            column = left;
            columnEnd = barEnd(scale, slot);
            tallest = 0;
        }
        tallest = std::max(tallest, heightOf(lesson.value(slot)));
    }
    drawColumn();
    // The value compared, or the highlighted cell, in the highlight's colour.
    // Three pixels wide at least, where thousands share the strip.
    if (marks.chosenCell > 0) {
        const int left = scale.left(marks.chosenCell);
        const int end = barEnd(scale, marks.chosenCell);
        const int width = std::max(3, end - left);
        const int middle = bars.left() + (left + end) / 2;
        const int height = std::max(heightOf(lesson.value(marks.chosenCell)), 4);
        painter.fillRect(QRect(middle - width / 2, bars.bottom() + 1 - height, width, height),
                         palette().color(QPalette::Highlight));
    }
}

// The part of the row in view, framed as a window over the strip.
void TStepOverview::drawShownPart(QPainter &painter) const
{
    const QRect bars = strip();
    const TOverviewScale scale = this->scale();
    const TStepGrid::TShownPart shown = m_grid->shownPart();
    const int left = bars.left() + scale.xOf(shown.first);
    const int right = std::max(bars.left() + scale.xOf(shown.last), left + 6);
    QPen frame(palette().color(QPalette::WindowText), 2);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, bars.top() - 3, right - left, bars.height() + 6));
}

void TStepOverview::drawMarks(QPainter &painter, const TOverviewMarks &marks) const
{
    const QRect bars = strip();
    const TOverviewScale scale = this->scale();
    const auto middleOf = [&](qint32 slot) { return bars.left() + (scale.left(slot) + scale.right(slot)) / 2; };
    const auto gapAt = [&](qint32 gap) { return bars.left() + scale.left(gap + 1); };
    const QColor highlight = palette().color(QPalette::Highlight);
    if (marks.searchedFirst > 0) {
        const int left = bars.left() + scale.left(marks.searchedFirst);
        const int right = bars.left() + scale.right(marks.searchedLast) - 1;
        const int y = bars.bottom() + 6;
        painter.setPen(QPen(highlight, 3));
        painter.drawLine(left, y, right, y);
        painter.drawLine(left, y, left, bars.bottom() + 2);
        painter.drawLine(right, y, right, bars.bottom() + 2);
    }
    // A choice answered wrong keeps its blue bar and carries the wrong mark
    // alone, which the pointer would hide.
    const auto wrong = [&](qint32 choice, bool gap) {
        return gap == marks.wrongAreGaps
               && std::find(marks.wrong.begin(), marks.wrong.end(), choice) != marks.wrong.end();
    };
    if (marks.chosenCell > 0 && !wrong(marks.chosenCell, false))
        drawPointer(painter, middleOf(marks.chosenCell));
    if (marks.chosenGap >= 0) {
        const int x = gapAt(marks.chosenGap);
        painter.fillRect(QRect(x - 1, bars.top() - 2, 3, bars.height() + 4), highlight);
        if (!wrong(marks.chosenGap, true))
            drawPointer(painter, x);
    }
    if (marks.smallest > 0)
        drawLabel(painter, middleOf(marks.smallest), bars.bottom() + 4, QStringLiteral("мин"),
                  palette().color(QPalette::WindowText));
    for (qint32 choice : marks.wrong)
        drawLabel(painter, marks.wrongAreGaps ? gapAt(choice) : middleOf(choice), 0, TStepGrid::wrongMark(),
                  TStepGrid::wrongColour());
}

// The highlight's point over the strip, as under a chosen gap in the row.
void TStepOverview::drawPointer(QPainter &painter, int x) const
{
    const int side = m_markRow * 2 / 3;
    const int bottom = strip().top() - 4;
    QPainterPath point;
    point.moveTo(x, bottom);
    point.lineTo(x - side / 2, bottom - side);
    point.lineTo(x + side / 2, bottom - side);
    point.closeSubpath();
    painter.fillPath(point, palette().color(QPalette::Highlight));
}

// A mark's text centred over x in the row of marks from `top`, within the widget.
void TStepOverview::drawLabel(QPainter &painter, int x, int top, const QString &text, const QColor &colour) const
{
    painter.setPen(colour);
    painter.setFont(m_markFont);
    const int half = painter.fontMetrics().horizontalAdvance(text) / 2 + 2;
    const int left = std::clamp(x - half, 0, std::max(0, width() - 2 * half));
    painter.drawText(QRect(left, top, 2 * half, m_markRow - 2), Qt::AlignCenter, text);
}
