#pragma once

#include "sorting/steplesson.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QVariantAnimation>

#include <memory>
#include <optional>

// What changed in the lesson a grid shows.
enum class TLessonChange {
    Redrawn = 0x0,
    // A step was made or taken back: its values are seen moving and the
    // highlight goes to the new step's first choice.
    Stepped = 0x1,
};
Q_DECLARE_FLAGS(TLessonChanges, TLessonChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLessonChanges)

// The row of a step-by-step sort, drawn large enough to read from the back
// of a classroom: one cell per value with its place under it, the marks of
// the last step (bold, underline) and the answers the pupil got wrong. With
// the focus in it a highlighted choice stands on what the step can be
// answered with: a cell, or a gap between the sorted cells. The keys move
// it and answer; a click answers where it lands. After a step the values
// move to their places in a fraction of a second; any key or click finishes
// the movement at once, so a pupil who answers fast is never held up.
class TStepGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TStepGrid(QWidget *parent = nullptr);

    // Shows a lesson from where it stands, without movement.
    void setLesson(std::shared_ptr<const TStepLesson> lesson);
    const TStepLesson *lesson() const { return m_lesson.get(); }
    // Shows the lesson after a change. A highlight that is no longer a
    // choice, as after a comparison answered, goes to the first one.
    void lessonChanged(TLessonChanges changes);

    qint32 highlight() const { return m_highlight; }
    // A choice moved to by the pupil says its own question, not what was
    // told before it.
    void setHighlight(qint32 choice);

    // Tells a screen reader what just happened and what comes next, as the
    // description of the focused choice, or of the row at the end. A
    // screen reader speaks a newly focused object at once, so the choice is
    // told as a new one; a description change would wait for the next move.
    void announce(const QString &text);
    const QString &announcement() const { return m_announcement; }

    bool isMoving() const { return m_movement.state() == QAbstractAnimation::Running; }
    void finishMovement();

    int cellPixelSize() const { return m_pixelSize; }
    // Equal values told apart by their number among their equals (2₁, 2₂).
    void setTagsShown(bool shown);
    bool tagsShown() const { return m_tagsShown; }
    // A cell's value as the row draws it.
    QString cellText(qint32 slot) const;
    // Ctrl+plus and Ctrl+minus: larger or smaller by one step.
    void zoom(bool larger);

    // Where a cell or a gap is drawn in the viewport, scrolled as it stands.
    QRect cellRect(qint32 slot) const;
    QRect gapRect(qint32 gap) const;
    // What a point of the viewport falls on: the space of gap `gap` (before
    // slot gap + 1), or the cell of slot `cell` and which half of it; the
    // other is -1 or 0. Places past the row's ends count too.
    struct TPlace
    {
        qint32 gap = -1;
        qint32 cell = 0;
        bool rightHalf = false;
    };
    TPlace placeAt(const QPoint &point) const;

    // The part of the row in view, in the positions of TOverviewScale: from
    // the left end of slot 1 (0) to the right end of the last (size()).
    struct TShownPart
    {
        qreal first = 0;
        qreal last = 0;
    };
    TShownPart shownPart() const;
    // Scrolls the row so that a position stands in the middle of the view,
    // or as near to it as the row's ends let it.
    void centreOn(qreal position);
    // The row is wider than the view, even with its cells at their smallest.
    bool scrolls() const;
    // The width at which the whole row shows, its cells at their smallest.
    int wholeRowWidth() const;

    // A wrong answer's colour and mark wherever it is marked: a shape as
    // well as a colour, so it shows on a projector that washes colours out
    // and to a pupil who does not tell red.
    static QColor wrongColour();
    static QString wrongMark();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // What the row shows changed: the lesson, the highlight, the part in
    // view or the focus, for what shows the row beside it.
    void viewChanged();
    void answered(qint32 choice);
    // "Да" or "Нет" to the comparison asked.
    void compared(bool smaller);
    void revealRequested();
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The choice a point of the viewport answers with, if any.
    std::optional<qint32> choiceAt(const QPoint &point) const;
    qint32 defaultChoice() const;
    void remeasure();
    int widestValue(const QFontMetrics &metrics) const;
    void fitCells();
    void updateScrollBar();
    void ensureChoiceVisible();
    int pitch() const { return m_cellWidth + m_gapWidth; }
    int scrolled() const;
    // Where the value now in `slot` is drawn while it moves.
    int movingLeft(qint32 slot) const;
    void drawCell(QPainter &painter, qint32 slot, int left) const;
    void drawChoiceMarks(QPainter &painter) const;
    void drawHighlight(QPainter &painter) const;
    void drawGapTargets(QPainter &painter) const;
    void drawComparison(QPainter &painter) const;
    void drawCorrection(QPainter &painter) const;
    void drawProbes(QPainter &painter) const;
    void tellFocusedChoice();
    // The row drawn anew after a change of what it shows.
    void redraw();

    std::shared_ptr<const TStepLesson> m_lesson;
    qint32 m_highlight = 0;
    int m_pixelSize = 0; // as drawn
    int m_zoomSize = 0; // as chosen with the zoom keys
    QFont m_cellFont;
    QFont m_placeFont;
    QFont m_markFont;
    int m_cellWidth = 1;
    int m_cellHeight = 1;
    int m_gapWidth = 1;
    int m_markRow = 1; // above the cells: the marks of wrong answers
    int m_placeRow = 1; // below them: the places, and the mark of a gap
    QVariantAnimation m_movement;
    qreal m_progress = 1;
    bool m_tagsShown = false;
    QString m_announcement;
};
