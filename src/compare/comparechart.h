#pragma once

#include "compare/costsweep.h"

#include <QWidget>

#include <vector>

class QBoxLayout;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;
class QPainter;
class QValueAxis;

// The cost against n (CompareChart): first the comparisons, then the
// exchanges or moves, side by side or one above the other as the room is; each method's measured line drawn solid and
// its formula dashed in the same colour, the formula written beside the
// line's end. Large type and thick lines, for a projector at the back of a
// classroom; one key below both halves (CompareKey) says which colour is
// which method.
class TCompareChart : public QWidget
{
    Q_OBJECT

public:
    explicit TCompareChart(QWidget *parent = nullptr);

    // Starts over for a sweep of that shape up to n = largestN, the end of
    // the horizontal axis, so that the lines grow towards it as they are
    // measured.
    void startShape(TDataShape shape, qint32 largestN);
    // Draws the next points of the sweep.
    void append(const std::vector<TSweepPoint> &points);

    // The chart of those points drawn on a painter of any device, a
    // picture or a PDF page, filling `target`; laid out at kPictureSize
    // whatever the window's size, so that no title is cut short.
    static void draw(TDataShape shape, const std::vector<TSweepPoint> &points, QPainter &painter, const QRectF &target);
    static constexpr QSize kPictureSize{1600, 800};

private:
    struct TLine
    {
        QLineSeries *measured;
        QLineSeries *formula;
        QGraphicsSimpleTextItem *formulaText;
        double (*value)(double n);
    };
    struct TPanel
    {
        QChart *chart;
        QChartView *view;
        QValueAxis *x;
        QValueAxis *y;
        TLine direct;
        TLine binary;
    };

    void resizeEvent(QResizeEvent *event) override;
    TPanel makePanel(const QString &title, const QString &yTitle);
    TLine makeLine(QChart *chart, const QColor &colour);
    void attach(TPanel &panel, TLine &line);
    void fitHeight(TPanel &panel);
    static void placeFormulaTexts(TPanel &panel);

    TPanel m_comparisons{};
    TPanel m_moves{};
    QLabel *m_key = nullptr;
    QBoxLayout *m_panels = nullptr;
};
