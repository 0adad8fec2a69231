#pragma once

#include "steps/overviewmarks.h"

#include <QFont>
#include <QWidget>

class TStepGrid;

// The whole of a row too wide for the step window, in a strip under it:
// each value a thin bar as high as it stands among the row's values, the
// settled part grey, the part still searched bracketed, the value compared
// or the highlighted choice in the highlight's colour, direct exchange's
// smallest so far under "мин", the wrong answers marked, and the part of the
// row in view framed. A click or a drag on it scrolls the row to that place;
// so do the keys once Tab has brought the focus to it. A click leaves the
// focus in the row, where the pupil answers. Shown only while the row
// scrolls.
class TStepOverview : public QWidget
{
    Q_OBJECT

public:
    explicit TStepOverview(TStepGrid *grid, QWidget *parent = nullptr);

    TStepGrid *grid() const { return m_grid; }
    TOverviewMarks marks() const;
    // Where the values are drawn, and how the slots stand across it.
    QRect strip() const;
    TOverviewScale scale() const;
    // Scrolls the row so that its part in view starts at place `place`.
    void showFrom(qint32 place);
    // The places in view, from 1, each at least half of it: "Видны места
    // 121–160 из 5000."
    qint32 firstShownPlace() const;
    qint32 lastShownPlace() const;
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Shown while the row scrolls, drawn anew after every change of it.
    void follow();
    void centreAt(int x);
    qreal shownMiddle() const;
    void drawBars(QPainter &painter, const TOverviewMarks &marks) const;
    void drawMarks(QPainter &painter, const TOverviewMarks &marks) const;
    void drawShownPart(QPainter &painter) const;
    void drawPointer(QPainter &painter, int x) const;
    void drawLabel(QPainter &painter, int x, int top, const QString &text, const QColor &colour) const;

    TStepGrid *m_grid;
    QFont m_markFont;
    int m_markRow = 1; // above the bars: the pointer, "мин" and the wrong marks
    qint32 m_toldPlace = 0; // the first place in view last told to assistive technology
};
