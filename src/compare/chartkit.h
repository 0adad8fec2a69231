#pragma once

#include "compare/costsweep.h"

#include <QSize>

#include <vector>

class QPainter;
class QRectF;
class QWidget;

// The comparison's chart as its window drives it. The widget belongs to the
// parent it was made in and goes with it.
class TSweepChart
{
public:
    virtual QWidget *widget() = 0;
    // Starts over for a sweep of that shape up to n = largestN, the end of
    // the horizontal axis, so that the lines grow towards it as they are
    // measured.
    virtual void startShape(TDataShape shape, qint32 largestN) = 0;
    // Draws the next points of the sweep.
    virtual void append(const std::vector<TSweepPoint> &points) = 0;

protected:
    ~TSweepChart() = default;
};

// What makes and draws the chart. It lives in a module of its own with Qt
// Charts, which the program loads when the first comparison window is made
// rather than at every start; the program and the module share only these
// plain interfaces, never a QObject's meta-object or a type's typeinfo.
class TChartKit
{
public:
    // The picture's size whatever the window's, so that no title is cut
    // short in a PNG or on a PDF page.
    static constexpr QSize kPictureSize{1600, 800};

    // The chart widget, in `parent`.
    virtual TSweepChart &makeChart(QWidget *parent) = 0;
    // The chart of those points drawn on a painter of any device, a picture
    // or a PDF page, filling `target`, laid out at kPictureSize.
    virtual void draw(TDataShape shape, const std::vector<TSweepPoint> &points, QPainter &painter,
                      const QRectF &target) = 0;

protected:
    ~TChartKit() = default;
};

// The module's one entry point, a plain C name, which hands out its kit.
using TChartKitEntry = TChartKit *();
inline constexpr char kChartKitEntry[] = "sortdemo_chart_kit";
