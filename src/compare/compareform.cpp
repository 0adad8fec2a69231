/*
 * Runs the comparison window: it counts both methods on a copy of the row against the pupil's four
 * estimates, and measures cost against n on a worker thread. A timer polls the thread and moves
 * each new point from the sweep into the table model and the chart. The thread and the window
 * share m_sweep, m_cancelled, m_workerDone and m_workerFailure. Any thread must be joined before
 * m_sweep is replaced or the window is destroyed. Saves draw the chart afresh through the chart
 * kit from the table's points.
 */
#include "compareform.h"

#include "compare/chartkit.h"
#include "compare/comparefiles.h"
#include "compare/prediction.h"
#include "platform/commandmessages.h"
#include "platform/csvtext.h"
#include "platform/countlimit.h"
#include "widgetkit/classroomwidgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Read from the back of a classroom, as the step window is.
constexpr int kTextPixels = 18;
// The measured counts stand out in a larger, bold face than the window's other text.
constexpr int kCountsPixels = 22;
// The chart's points: n = 2, then every 50 up to the count limit.
constexpr qint32 kSweepStep = 50;
// One seed for every sweep, so that a lesson shows the same figures each time.
constexpr quint32 kSweepSeed = 20260;
// How often the window takes in what the thread has measured.
constexpr int kPollMilliseconds = 50;
// The row shown whole up to so many values.
constexpr qint32 kRowShown = 20;
// The wished size; the constructor shrinks it to nine tenths of the screen's free room where that
// is smaller.
constexpr QSize kWindowSize(1280, 800);

// The row is indexed from 1. For n = 25, the label shows values 1 to 20 and then "…"; for n = 3,
// it shows all three.
QString rowText(const TItemArray &row, qint32 n)
{
    QStringList values;
    for (qint32 i = 1; i <= std::min(n, kRowShown); ++i)
        values << QString::number(row[i]);
    if (n > kRowShown)
        values << QStringLiteral("…");
    return QStringLiteral("Ряд из %1: %2").arg(n).arg(values.join(QLatin1Char(' ')));
}

// Prefixes the verdict with the count it judges, e.g. "Прямой обмен, сравнения: …", so that the
// four lines joined in measure can be told apart.
QString verdictLine(const QString &what, const QLineEdit &field, qint64 measured)
{
    return what + QStringLiteral(": ") + PredictionVerdict(ReadPrediction(field.text()), measured);
}

} // namespace

TCompareForm::TCompareForm(TMessageBoxes &boxes, TFileDialogs &dialogs, TChartKit &chartKit, QWidget *parent)
    : QWidget(parent, Qt::Window), m_boxes(boxes), m_dialogs(dialogs), m_chartKit(chartKit),
      m_csvDialog(MakeCompareTableDialog()), m_pngDialog(MakeComparePngDialog()), m_pdfDialog(MakeComparePdfDialog())
{
    setObjectName(QStringLiteral("CompareForm"));
    setWindowTitle(QStringLiteral("Сравнение методов"));
    // Closing deletes the window; the destructor then stops and joins any running thread.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ClassroomFace(font(), kTextPixels));

    m_rowText = WrappedLabel(this, "CompareRow", font());
    auto *predict = Named(new QGroupBox(QStringLiteral("Ваш прогноз"), this), "ComparePredict");
    // Each estimate field is a child of the group box, named for tests and given a spoken name for
    // screen readers.
    const auto field = [predict](const char *name, const QString &accessibleName) {
        QLineEdit *edit = Named(new QLineEdit(predict), name);
        edit->setAccessibleName(accessibleName);
        return edit;
    };
    m_predictDirectComparisons = field("ComparePredictDirectComparisons", QStringLiteral("Прямой обмен: сравнений"));
    m_predictDirectExchanges = field("ComparePredictDirectExchanges", QStringLiteral("Прямой обмен: обменов"));
    m_predictBinaryComparisons =
        field("ComparePredictBinaryComparisons", QStringLiteral("Двоичное включение: сравнений"));
    m_predictBinaryMoves = field("ComparePredictBinaryMoves", QStringLiteral("Двоичное включение: сдвигов"));
    m_measure = Named(new QPushButton(QStringLiteral("Измерить"), this), "CompareMeasure");
    m_counts = WrappedLabel(this, "CompareCounts", ClassroomFace(font(), kCountsPixels, true));
    m_verdict = WrappedLabel(this, "CompareVerdict", font());
    auto *shapeLabel = new QLabel(QStringLiteral("Данные:"), this);
    m_shape = Named(new QComboBox(this), "CompareShape");
    // Each shape's number rides along as item data; shapeChosen casts it back to TDataShape.
    for (const TDataShape shape : kDataShapes)
        m_shape->addItem(ShapeName(shape), int(shape));
    shapeLabel->setBuddy(m_shape);
    m_progress = Named(new QProgressBar(this), "CompareProgress");
    m_progress->setFormat(QStringLiteral("%v из %m"));
    m_progress->setAccessibleName(QStringLiteral("Измерение"));
    m_run = Named(new QPushButton(QStringLiteral("Остановить"), this), "CompareRun");
    // The kit makes the chart with this window as its parent; its widget is then moved into the
    // chart page of the tabs below.
    m_chart = &m_chartKit.makeChart(this);
    Named(m_chart->widget(), "CompareChart");
    m_tableView = Named(new QTableView(this), "CompareTable");
    m_tableView->setModel(&m_table);
    m_tableView->setAccessibleName(QStringLiteral("Таблица стоимости методов"));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The column n numbers the rows already.
    m_tableView->verticalHeader()->hide();
    auto *csvButton = Named(new QPushButton(QStringLiteral("Сохранить таблицу"), this), "CompareSaveCsv");
    auto *pngButton = Named(new QPushButton(QStringLiteral("Сохранить рисунок"), this), "CompareSavePng");
    auto *pdfButton = Named(new QPushButton(QStringLiteral("Сохранить PDF"), this), "CompareSavePdf");

    // The estimates keep their natural height, so the stretch below the verdict takes the spare
    // room.
    predict->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *predictLayout = new QGridLayout(predict);
    predictLayout->addWidget(new QLabel(QStringLiteral("сравнений"), predict), 0, 1);
    predictLayout->addWidget(new QLabel(QStringLiteral("обменов, сдвигов"), predict), 0, 2);
    predictLayout->addWidget(new QLabel(QStringLiteral("Прямой обмен"), predict), 1, 0);
    predictLayout->addWidget(m_predictDirectComparisons, 1, 1);
    predictLayout->addWidget(m_predictDirectExchanges, 1, 2);
    predictLayout->addWidget(new QLabel(QStringLiteral("Двоичное включение"), predict), 2, 0);
    predictLayout->addWidget(m_predictBinaryComparisons, 2, 1);
    predictLayout->addWidget(m_predictBinaryMoves, 2, 2);

    auto *left = new QVBoxLayout;
    left->addWidget(m_rowText);
    left->addWidget(predict);
    left->addWidget(m_measure, 0, Qt::AlignLeft);
    left->addWidget(m_counts);
    left->addWidget(m_verdict);
    left->addStretch(1);

    auto *sweepLine = new QHBoxLayout;
    sweepLine->addWidget(shapeLabel);
    sweepLine->addWidget(m_shape);
    sweepLine->addWidget(m_progress, 1);
    sweepLine->addWidget(m_run);
    auto *saveLine = new QHBoxLayout;
    saveLine->addWidget(csvButton);
    saveLine->addWidget(pngButton);
    saveLine->addWidget(pdfButton);
    saveLine->addStretch(1);
    // The chart where it is largest, the table on a page of its own beside it.
    auto *pages = Named(new QTabWidget(this), "ComparePages");
    pages->addTab(m_chart->widget(), QStringLiteral("График"));
    pages->addTab(m_tableView, QStringLiteral("Таблица"));
    auto *right = new QVBoxLayout;
    right->addLayout(sweepLine);
    right->addWidget(pages, 1);
    right->addLayout(saveLine);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 0);
    layout->addLayout(right, 1);

    // Tab goes as the eye does: the estimates and «Измерить», then the
    // sweep, the page shown and what it holds, and the saves.
    const QList<QWidget *> tabOrder{m_predictDirectComparisons,
                                    m_predictDirectExchanges,
                                    m_predictBinaryComparisons,
                                    m_predictBinaryMoves,
                                    m_measure,
                                    m_shape,
                                    m_run,
                                    pages,
                                    m_tableView,
                                    csvButton,
                                    pngButton,
                                    pdfButton};
    // Links neighbours pairwise: 12 widgets give 11 calls, from the first field to the PDF button.
    for (qsizetype k = 1; k < tabOrder.size(); ++k)
        setTabOrder(tabOrder[k - 1], tabOrder[k]);
    // Large enough for the chart on a projector, never larger than the screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // E.g. a free screen of 1366×768 gives 1229×691, which is inside 1280×800 and so is used.
    // Without a screen, the wished size stands.
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : kWindowSize;
    resize(kWindowSize.boundedTo(room));

    m_poll.setInterval(kPollMilliseconds);
    // Every slot goes through runAction, so a throw becomes an error box. This includes the poll,
    // where a failure of the thread is rethrown.
    connect(&m_poll, &QTimer::timeout, this, [this] { runAction([this] { takeMeasured(); }); });
    connect(m_measure, &QPushButton::clicked, this, [this] { runAction([this] { measure(); }); });
    // Connected after the items were added, so filling the box starts no sweep; the first one
    // starts from startOn.
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this] { runAction([this] { shapeChosen(); }); });
    connect(m_run, &QPushButton::clicked, this, [this] { runAction([this] { runOrStop(); }); });
    connect(csvButton, &QPushButton::clicked, this, [this] { runAction([this] { saveCsv(); }); });
    // A format name picks the picture branch in saveChart; nullptr picks the PDF page.
    connect(pngButton, &QPushButton::clicked, this, [this] { runAction([this] { saveChart(m_pngDialog, "PNG"); }); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { runAction([this] { saveChart(m_pdfDialog, nullptr); }); });
    // With no sweep yet, the bar reads 0 of 0 and the run button is disabled.
    showSweepState();
}

TCompareForm::~TCompareForm()
{
    // The thread measures into this window's sweep: it is told to stop and
    // waited for, which takes at most the one point it is on.
    m_cancelled.store(true, std::memory_order_relaxed);
    if (m_worker.joinable())
        m_worker.join();
}

template <typename Action>
void TCompareForm::runAction(Action action)
{
    ShowFailureOf(m_boxes, action);
}

// Copies into 1-based storage: row {7, 2, 9} becomes copy[1] = 7, copy[2] = 2, copy[3] = 9.
void TCompareForm::startOn(std::span<const qint32> row)
{
    TItemArray copy(qint32(row.size()));
    for (qint32 i = 1; i <= qint32(row.size()); ++i)
        copy[i] = row[std::size_t(i - 1)];
    m_row = std::move(copy);
    m_n = qint32(row.size());
    m_rowText->setText(rowText(m_row, m_n));
    // Old counts and verdicts would belong to the previous row.
    m_counts->clear();
    m_verdict->setText(QStringLiteral("Запишите прогноз и нажмите «Измерить»."));
    // The sweep depends on the shape, not on the row, so later calls keep the sweep that is
    // running or done.
    if (!m_sweep)
        shapeChosen();
    show();
    raise();
    activateWindow();
}

void TCompareForm::measure()
{
    const TMethodCosts costs = MeasureCosts(m_row, m_n);
    // Read before anything is shown, so that a bad estimate changes nothing.
    const QStringList verdicts{
        verdictLine(QStringLiteral("Прямой обмен, сравнения"), *m_predictDirectComparisons, costs.direct.comparisons),
        verdictLine(QStringLiteral("Прямой обмен, обмены"), *m_predictDirectExchanges, costs.direct.exchanges),
        verdictLine(QStringLiteral("Двоичное включение, сравнения"), *m_predictBinaryComparisons,
                    costs.binary.comparisons),
        verdictLine(QStringLiteral("Двоичное включение, сдвиги"), *m_predictBinaryMoves, costs.binary.moves),
    };
    m_counts->setText(QStringLiteral("Прямой обмен. %1\nДвоичное включение. %2")
                          .arg(CostSentence(costs.direct), CostSentence(costs.binary)));
    m_verdict->setText(verdicts.join(QLatin1Char('\n')));
}

// The thread holds a raw pointer to the old sweep, which the assignment below destroys; the join
// must come first.
void TCompareForm::shapeChosen()
{
    // A run of the shape left behind is waited for: it ends within a point.
    m_cancelled.store(true, std::memory_order_relaxed);
    if (m_worker.joinable())
        m_worker.join();
    // Points the old run measured but the poll had not taken yet are dropped with it.
    m_poll.stop();
    const auto shape = TDataShape(m_shape->currentData().toInt());
    m_sweep = std::make_unique<TCostSweep>(shape, SweepSizes(MaxCount, kSweepStep), kSweepSeed);
    // An empty table makes the next poll start reading the new sweep from its first point.
    m_table.clear();
    m_chart->startShape(shape, MaxCount);
    startSweep();
}

void TCompareForm::runOrStop()
{
    if (sweeping())
        stopSweep();
    else
        startSweep();
}

// A second thread is never started over a running one. Assigning to a joinable std::thread would
// end the program.
void TCompareForm::startSweep()
{
    if (sweeping() || m_sweep->finished())
        return;
    m_cancelled.store(false, std::memory_order_relaxed);
    m_workerDone.store(false, std::memory_order_relaxed);
    // Cleared before the thread starts, so only this run's failure can be reported.
    m_workerFailure = nullptr;
    m_worker = std::thread([this, sweep = m_sweep.get()] {
        try {
            sweep->run(m_cancelled);
        } catch (...) {
            m_workerFailure = std::current_exception();
        }
        // The release pairs with the acquire in takeMeasured, so m_workerFailure and every point
        // are visible once done is seen.
        m_workerDone.store(true, std::memory_order_release);
    });
    m_poll.start();
    showSweepState();
}

// The button stays disabled until the poll joins the thread, because showSweepState treats a
// cancelled running sweep as stopping.
void TCompareForm::stopSweep()
{
    // The thread stops after the point it is on; the poll then ends the run.
    m_cancelled.store(true, std::memory_order_relaxed);
    m_run->setEnabled(false);
}

void TCompareForm::takeMeasured()
{
    // Read before the points, so that everything measured before the thread ended is taken in this
    // same tick. Read after, a last point could land between the two reads and be lost when the
    // poll stops.
    const bool ended = m_workerDone.load(std::memory_order_acquire);
    // The row count is how many points were taken. E.g. with 12 rows taken and 15 points measured,
    // points 12 to 14 are added.
    const std::vector<TSweepPoint> points = m_sweep->pointsFrom(std::size_t(m_table.rowCount()));
    m_table.append(points);
    m_chart->append(points);
    if (ended && m_worker.joinable()) {
        m_worker.join();
        m_poll.stop();
    }
    showSweepState();
    // Thrown after the state is shown, so the error box comes over a stopped window; std::exchange
    // clears it so it is reported once.
    if (ended && m_workerFailure)
        std::rethrow_exception(std::exchange(m_workerFailure, nullptr));
}

// The button reads "Продолжить" only when a sweep was stopped part-way. It is enabled only with a
// sweep that is unfinished and not being stopped.
void TCompareForm::showSweepState()
{
    const int total = m_sweep ? int(m_sweep->total()) : 0;
    m_progress->setRange(0, total);
    m_progress->setValue(m_table.rowCount());
    const bool stopping = sweeping() && m_cancelled.load(std::memory_order_relaxed);
    m_run->setText(sweeping() || !m_sweep || m_sweep->finished() ? QStringLiteral("Остановить")
                                                                 : QStringLiteral("Продолжить"));
    m_run->setEnabled(m_sweep && !m_sweep->finished() && !stopping);
}

void TCompareForm::saveCsv()
{
    // Made once the file type is chosen: it decides the separator.
    SaveCompareFile(m_csvDialog, m_dialogs, m_boxes, QStringLiteral("Таблица сохранена!"), [this](QIODevice &file) {
        const QByteArray csv = CompareTableCsv(m_sweep->shape(), m_table.points(), CsvSeparator(m_csvDialog));
        // A short write counts as a failure.
        return file.write(csv) == csv.size();
    });
}

// A PNG of the chart's picture size, or a landscape A4 page of PDF, whose
// text stays text.
void TCompareForm::saveChart(TFileDialog &dialog, const char *pictureFormat)
{
    SaveCompareFile(dialog, m_dialogs, m_boxes, QStringLiteral("График сохранён!"), [&](QIODevice &file) {
        if (pictureFormat) {
            // The picture is filled white before drawing; the target is the picture's own size, so
            // the kit draws it at scale 1.
            QImage picture(TChartKit::kPictureSize, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            m_chartKit.draw(m_sweep->shape(), m_table.points(), painter, QRectF(picture.rect()));
            painter.end();
            return picture.save(&file, pictureFormat);
        }
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        // pdf.width() and pdf.height() are in these units. The kit scales its picture by the
        // smaller of the two ratios to fit the page.
        pdf.setResolution(150);
        pdf.setTitle(windowTitle());
        QPainter painter;
        // A page that cannot be begun is reported as a failed write.
        if (!painter.begin(&pdf))
            return false;
        m_chartKit.draw(m_sweep->shape(), m_table.points(), painter, QRectF(0, 0, pdf.width(), pdf.height()));
        return painter.end();
    });
}

// Only signals the thread. Deletion on close then runs the destructor, whose join waits at most
// for the point in hand.
void TCompareForm::closeEvent(QCloseEvent *event)
{
    m_cancelled.store(true, std::memory_order_relaxed);
    QWidget::closeEvent(event);
}
