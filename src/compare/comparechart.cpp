#include "comparechart.h"

#include "widgetkit/classroomwidgets.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int kTitlePixels = 22;
constexpr int kTextPixels = 18;
constexpr int kMeasuredWidth = 4;
constexpr int kFormulaWidth = 3;
// Two colours told apart also by those who do not see red from green.
const QColor kDirectColour(0, 90, 181);
const QColor kBinaryColour(200, 90, 0);
// The horizontal axis is marked every 1000 values of n from 0, or closer
// for a shorter one.
constexpr qint32 kTicksN = 1000;
constexpr QSize kSmallestPanel(240, 200);
constexpr int kChartMargin = 6;
// How much wider than high the chart is to hold its halves side by side.
constexpr double kSideBySide = 1.6;
// Between a formula's text and its line, in the chart's pixels.
constexpr qreal kTextGap = 4;

const QString kDirect = QStringLiteral("Прямой обмен");
const QString kBinary = QStringLiteral("Двоичное включение");

QString keyText(TDataShape shape)
{
    const auto method = [](const QColor &colour, const QString &name) {
        return QStringLiteral("<b style=\"color:%1\">━━ %2</b>").arg(colour.name(), name);
    };
    return QStringLiteral("%1 &nbsp; %2 &nbsp; Данные: %3. Сплошная линия — измерено, пунктир — формула.")
        .arg(method(kDirectColour, kDirect), method(kBinaryColour, kBinary), ShapeName(shape));
}

} // namespace

TCompareChart::TCompareChart(QWidget *parent) : QWidget(parent)
{
    // The side titles on two lines each: on one, the longer did not fit the
    // height of a half on a small screen, and both halves keep one width.
    m_comparisons = makePanel(QStringLiteral("Сравнения"), QStringLiteral("Число<br>сравнений"));
    m_moves = makePanel(QStringLiteral("Обмены и сдвиги"), QStringLiteral("Обменов,<br>сдвигов"));
    m_key = new QLabel(this);
    m_key->setObjectName(QStringLiteral("CompareKey"));
    m_key->setFont(ClassroomFace(QFont(), kTextPixels));
    m_key->setAlignment(Qt::AlignCenter);
    m_key->setWordWrap(true);
    m_key->setTextFormat(Qt::RichText);
    m_panels = new QBoxLayout(QBoxLayout::LeftToRight);
    m_panels->addWidget(m_comparisons.view);
    m_panels->addWidget(m_moves.view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_panels, 1);
    layout->addWidget(m_key);
    startShape(TDataShape::Random, kTicksN);
}

TCompareChart::TPanel TCompareChart::makePanel(const QString &title, const QString &yTitle)
{
    TPanel panel;
    panel.chart = new QChart;
    panel.chart->setTitle(title);
    panel.chart->setTitleFont(ClassroomFace(QFont(), kTitlePixels, true));
    // The room around the plot goes to the plot and its axes' texts.
    panel.chart->layout()->setContentsMargins(0, 0, 0, 0);
    panel.chart->setMargins(QMargins(kChartMargin, kChartMargin, kChartMargin, kChartMargin));
    panel.chart->setBackgroundRoundness(0);
    // The key below both halves names the methods; the formulas stand
    // beside their lines.
    panel.chart->legend()->hide();
    panel.x = new QValueAxis;
    panel.x->setTitleText(QStringLiteral("Количество элементов n"));
    panel.y = new QValueAxis;
    panel.y->setTitleText(yTitle);
    for (QValueAxis *axis : {panel.x, panel.y}) {
        axis->setTitleFont(ClassroomFace(QFont(), kTextPixels, true));
        axis->setLabelsFont(ClassroomFace(QFont(), kTextPixels));
        axis->setLabelFormat(QStringLiteral("%.0f"));
    }
    panel.chart->addAxis(panel.x, Qt::AlignBottom);
    panel.chart->addAxis(panel.y, Qt::AlignLeft);
    panel.direct = makeLine(panel.chart, kDirectColour);
    panel.binary = makeLine(panel.chart, kBinaryColour);
    attach(panel, panel.direct);
    attach(panel, panel.binary);
    // The view owns the chart from here on.
    panel.view = new QChartView(panel.chart, this);
    panel.view->setRenderHint(QPainter::Antialiasing);
    // What the chart leaves is the window's other controls' to take.
    panel.view->setMinimumSize(kSmallestPanel);
    panel.view->setAccessibleName(title);
    // It takes no keys; the table holds the same for the keyboard.
    panel.view->setFocusPolicy(Qt::NoFocus);
    // The texts follow their lines when the plot is laid out anew.
    connect(panel.chart, &QChart::plotAreaChanged, this, [this, chart = panel.chart] {
        for (TPanel *laidOut : {&m_comparisons, &m_moves})
            if (laidOut->chart == chart)
                placeFormulaTexts(*laidOut);
    });
    return panel;
}

TCompareChart::TLine TCompareChart::makeLine(QChart *chart, const QColor &colour)
{
    TLine line{new QLineSeries(chart), new QLineSeries(chart), new QGraphicsSimpleTextItem(chart), nullptr};
    line.measured->setPen(QPen(colour, kMeasuredWidth));
    line.formula->setPen(QPen(colour, kFormulaWidth, Qt::DashLine));
    line.formulaText->setFont(ClassroomFace(QFont(), kTextPixels, true));
    line.formulaText->setBrush(colour);
    line.formulaText->setZValue(10);
    return line;
}

void TCompareChart::attach(TPanel &panel, TLine &line)
{
    for (QLineSeries *series : {line.measured, line.formula}) {
        panel.chart->addSeries(series);
        series->attachAxis(panel.x);
        series->attachAxis(panel.y);
    }
}

void TCompareChart::startShape(TDataShape shape, qint32 largestN)
{
    const auto name = [](TLine &line, const QString &method, const TCostFormula &formula) {
        line.measured->clear();
        line.formula->clear();
        line.measured->setName(method);
        line.formula->setName(formula.text);
        line.formulaText->setText(formula.text);
        line.value = formula.value;
    };
    name(m_comparisons.direct, kDirect, DirectComparisonsFormula());
    name(m_comparisons.binary, kBinary, BinaryComparisonsFormula());
    name(m_moves.direct, kDirect, DirectExchangesFormula());
    name(m_moves.binary, kBinary, BinaryMovesFormula(shape));
    m_key->setText(keyText(shape));
    const QString description =
        QStringLiteral("Данные: %1. Сплошная линия — измерено, пунктир — формула.").arg(ShapeName(shape));
    for (TPanel *panel : {&m_comparisons, &m_moves}) {
        panel->view->setAccessibleDescription(description);
        panel->x->setRange(0, std::max(largestN, 2));
        panel->x->setTickType(QValueAxis::TicksDynamic);
        panel->x->setTickAnchor(0);
        panel->x->setTickInterval(largestN >= 2 * kTicksN ? kTicksN : std::max(1, largestN / 5));
        fitHeight(*panel);
    }
}

void TCompareChart::append(const std::vector<TSweepPoint> &points)
{
    const auto add = [](TLine &line, qreal n, qint64 measured) {
        line.measured->append(n, qreal(measured));
        line.formula->append(n, line.value(n));
    };
    for (const TSweepPoint &point : points) {
        const qreal n = point.n;
        add(m_comparisons.direct, n, point.costs.direct.comparisons);
        add(m_comparisons.binary, n, point.costs.binary.comparisons);
        add(m_moves.direct, n, point.costs.direct.exchanges);
        add(m_moves.binary, n, point.costs.binary.moves);
    }
    fitHeight(m_comparisons);
    fitHeight(m_moves);
}

void TCompareChart::resizeEvent(QResizeEvent *event)
{
    // Side by side where the chart is wide, one above the other where it is
    // not, so that each half keeps room for its axes' texts.
    m_panels->setDirection(width() >= kSideBySide * height() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QWidget::resizeEvent(event);
}

void TCompareChart::fitHeight(TPanel &panel)
{
    qreal largest = 0;
    for (const TLine *line : {&panel.direct, &panel.binary})
        for (const QLineSeries *series : {line->measured, line->formula})
            for (const QPointF &point : series->points())
                largest = std::max(largest, point.y());
    panel.y->setRange(0, std::max<qreal>(largest, 10));
    panel.y->applyNiceNumbers();
    placeFormulaTexts(panel);
}

void TCompareChart::placeFormulaTexts(TPanel &panel)
{
    // Each formula ends above the end of its line, right-aligned to it and
    // kept inside the plot; the lower line's text goes below its line when
    // the two would overlap.
    const QRectF plot = panel.chart->plotArea();
    QRectF placed[2];
    int k = 0;
    for (TLine *line : {&panel.direct, &panel.binary}) {
        QGraphicsSimpleTextItem *text = line->formulaText;
        text->setVisible(line->formula->count() > 0);
        if (!text->isVisible())
            continue;
        const QPointF end = panel.chart->mapToPosition(line->formula->at(line->formula->count() - 1), line->formula);
        const QRectF box = text->boundingRect();
        qreal x = std::clamp(end.x() - box.width(), plot.left(), plot.right() - box.width());
        qreal y = std::clamp(end.y() - box.height() - kTextGap, plot.top(), plot.bottom() - box.height());
        QRectF where(QPointF(x, y), box.size());
        if (k == 1 && where.intersects(placed[0])) {
            // Below the line if there is room, else above the other text.
            const qreal below = end.y() + kTextGap;
            y = below + box.height() <= plot.bottom() ? below : placed[0].top() - box.height();
            where.moveTop(y);
        }
        text->setPos(where.topLeft());
        placed[k++] = where;
    }
}

namespace {

class TQtChartKit : public TChartKit
{
public:
    TSweepChart &makeChart(QWidget *parent) override { return *new TCompareChart(parent); }

    void draw(TDataShape shape, const std::vector<TSweepPoint> &points, QPainter &painter,
              const QRectF &target) override
    {
        TCompareChart picture;
        // Laid out and drawn, never shown.
        picture.setAttribute(Qt::WA_DontShowOnScreen);
        picture.resize(kPictureSize);
        picture.startShape(shape, points.empty() ? 2 : points.back().n);
        picture.append(points);
        picture.show();
        const qreal scale = std::min(target.width() / kPictureSize.width(), target.height() / kPictureSize.height());
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        picture.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
    }
};

} // namespace

TChartKit &QtChartKit()
{
    // It holds nothing: one for the process, made on first use.
    static TQtChartKit kit;
    return kit;
}
