#pragma once

#include "compare/chartkit.h"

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
class TCompareChart : public QWidget, public TSweepChart
{
    Q_OBJECT

public:
    explicit TCompareChart(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void startShape(TDataShape shape, qint32 largestN) override;
    void append(const std::vector<TSweepPoint> &points) override;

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

// The kit of the chart module, which its entry point hands out; the tests
// that inspect the chart's views link it directly.
TChartKit &QtChartKit();
