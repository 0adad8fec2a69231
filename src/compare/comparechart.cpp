#include "comparechart.h"

#include <QChart>
#include <QChartView>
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
const QColor kBinaryColour(220, 110, 0);

QFont faceOf(int pixels, bool bold = false)
{
    QFont face;
    face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(pixels);
    face.setBold(bold);
    return face;
}

} // namespace

TCompareChart::TCompareChart(QWidget *parent) : QWidget(parent)
{
    m_comparisons = makePanel(QStringLiteral("Сравнения"), QStringLiteral("Число сравнений"));
    m_moves = makePanel(QStringLiteral("Обмены и сдвиги"), QStringLiteral("Число обменов или сдвигов"));
    m_key = new QLabel(this);
    m_key->setObjectName(QStringLiteral("CompareKey"));
    m_key->setFont(faceOf(kTextPixels));
    m_key->setAlignment(Qt::AlignCenter);
    m_key->setAutoFillBackground(true);
    auto *panels = new QHBoxLayout;
    panels->addWidget(m_comparisons.view);
    panels->addWidget(m_moves.view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(panels, 1);
    layout->addWidget(m_key);
    startShape(TDataShape::Random);
}

TCompareChart::TPanel TCompareChart::makePanel(const QString &title, const QString &yTitle)
{
    TPanel panel;
    panel.chart = new QChart;
    panel.chart->setTitle(title);
    panel.chart->setTitleFont(faceOf(kTitlePixels, true));
    panel.chart->legend()->setFont(faceOf(kTextPixels));
    panel.chart->legend()->setAlignment(Qt::AlignBottom);
    // A line in the legend, dashed for a formula, as on the chart.
    panel.chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    panel.x = new QValueAxis;
    panel.x->setTitleText(QStringLiteral("Количество элементов n"));
    panel.y = new QValueAxis;
    panel.y->setTitleText(yTitle);
    for (QValueAxis *axis : {panel.x, panel.y}) {
        axis->setTitleFont(faceOf(kTextPixels, true));
        axis->setLabelsFont(faceOf(kTextPixels));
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
    panel.view->setAccessibleName(title);
    return panel;
}

TCompareChart::TLine TCompareChart::makeLine(QChart *chart, const QColor &colour)
{
    TLine line{new QLineSeries(chart), new QLineSeries(chart), nullptr};
    line.measured->setPen(QPen(colour, kMeasuredWidth));
    line.formula->setPen(QPen(colour, kFormulaWidth, Qt::DashLine));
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

void TCompareChart::startShape(TDataShape shape)
{
    const QString direct = QStringLiteral("Прямой обмен");
    const QString binary = QStringLiteral("Двоичное включение");
    const auto name = [](TLine &line, const QString &method, const TCostFormula &formula) {
        line.measured->clear();
        line.formula->clear();
        // Short enough for four names on a row of the legend; the dashes
        // and the colour say which method a formula belongs to.
        line.measured->setName(method);
        line.formula->setName(formula.text);
        line.value = formula.value;
    };
    name(m_comparisons.direct, direct, DirectComparisonsFormula());
    name(m_comparisons.binary, binary, BinaryComparisonsFormula());
    name(m_moves.direct, direct, DirectExchangesFormula());
    name(m_moves.binary, binary, BinaryMovesFormula(shape));
    const QString key = QStringLiteral("Данные: %1. Сплошная линия — измерено, пунктир — формула.").arg(ShapeName(shape));
    m_key->setText(key);
    for (TPanel *panel : {&m_comparisons, &m_moves}) {
        panel->view->setAccessibleDescription(key);
        fitAxes(*panel);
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
    fitAxes(m_comparisons);
    fitAxes(m_moves);
}

void TCompareChart::fitAxes(TPanel &panel)
{
    qreal largestN = 0;
    qreal largest = 0;
    for (const TLine *line : {&panel.direct, &panel.binary})
        for (const QLineSeries *series : {line->measured, line->formula})
            for (const QPointF &point : series->points()) {
                largestN = std::max(largestN, point.x());
                largest = std::max(largest, point.y());
            }
    panel.x->setRange(0, std::max<qreal>(largestN, 10));
    panel.y->setRange(0, std::max<qreal>(largest, 10));
    panel.x->applyNiceNumbers();
    panel.y->applyNiceNumbers();
}

void TCompareChart::draw(TDataShape shape, const std::vector<TSweepPoint> &points, QPainter &painter,
                         const QRectF &target)
{
    TCompareChart picture;
    // Laid out and drawn, never shown.
    picture.setAttribute(Qt::WA_DontShowOnScreen);
    picture.resize(kPictureSize);
    picture.startShape(shape);
    picture.append(points);
    picture.show();
    const qreal scale = std::min(target.width() / kPictureSize.width(), target.height() / kPictureSize.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    picture.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}
