#pragma once

#include "compare/costsweep.h"

#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

// The cost against n (CompareChart): on the left the comparisons, on the
// right the exchanges or moves; each method's measured line drawn solid and
// its formula dashed beside it in the same colour. Large type and thick
// lines, for a projector at the back of a classroom.
class TCompareChart : public QWidget
{
    Q_OBJECT

public:
    explicit TCompareChart(QWidget *parent = nullptr);

    // Starts over for a sweep of that shape.
    void startShape(TDataShape shape);
    // Draws the next points of the sweep.
    void append(const std::vector<TSweepPoint> &points);

    // The chart of those points drawn on a painter of any device, a
    // picture or a PDF page, filling `target`; laid out at kPictureSize
    // whatever the window's size, so that no title is cut short.
    static void draw(TDataShape shape, const std::vector<TSweepPoint> &points, QPainter &painter,
                     const QRectF &target);
    static constexpr QSize kPictureSize{1600, 800};

private:
    struct TLine
    {
        QLineSeries *measured;
        QLineSeries *formula;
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

    TPanel makePanel(const QString &title, const QString &yTitle);
    TLine makeLine(QChart *chart, const QColor &colour);
    void attach(TPanel &panel, TLine &line);
    void fitAxes(TPanel &panel);

    TPanel m_comparisons;
    TPanel m_moves;
    QLabel *m_key;
};
