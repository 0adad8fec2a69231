// The comparison as a pupil and a teacher meet it: opened from "Сравнение
// методов" on the main row, estimates first and then the counts, the cost
// against n measured while the window goes on answering, stopped and
// resumed, heard as a table, saved, and closed with the main window.
#include "compare/comparechart.h"
#include "compare/compareform.h"
#include "support/windowfixture.h"

#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

namespace {

const QStringList kRow{"5", "2", "8", "2", "9", "1"};
// Time enough for a whole sweep on a loaded machine; the waits end as soon
// as it is done.
constexpr int kSweepTimeout = 120'000;
constexpr int kSweepPoints = 101;

QStringList tableRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

class TestCompareForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensBesideTheForm();
    void readsTheRowAsTheSortsDo_data();
    void readsTheRowAsTheSortsDo();
    void countsAreTheToolTips_data();
    void countsAreTheToolTips();
    void predictThenMeasure();
    void badEstimateChangesNothing();
    void sweepFillsChartAndTable_data();
    void sweepFillsChartAndTable();
    void stoppedAndResumed();
    void shapeChangedWhileMeasuring();
    void tabGoesRoundTheWindow();
    void heardAsATable();
    void savesTableAndChart();
    void closedWhileMeasuring();
    void closesWithTheMainWindow();

private:
    TCompareForm *compare() const { return m_window.form->findChild<TCompareForm *>(QStringLiteral("CompareForm")); }
    template <typename T>
    T *part(const char *name) const
    {
        return child<T>(compare(), QLatin1String(name));
    }
    void open(const QStringList &cells);
    void measured() const;
    void chooseShape(const QString &name) const;
    QStringList toolTipsOf(const QStringList &cells);

    TWindowFixture m_window;
};

void TestCompareForm::init()
{
    m_window.start();
}

void TestCompareForm::cleanup()
{
    if (TCompareForm *shown = compare())
        shown->close();
    QTRY_VERIFY(!compare());
    m_window.finish();
}

void TestCompareForm::open(const QStringList &cells)
{
    m_window.enterRow(cells);
    m_window.click(QStringLiteral("Button12"));
    QVERIFY(compare());
    QVERIFY(QTest::qWaitForWindowExposed(compare()));
}

void TestCompareForm::measured() const
{
    QTRY_VERIFY_WITH_TIMEOUT(!compare()->sweeping(), kSweepTimeout);
}

void TestCompareForm::chooseShape(const QString &name) const
{
    auto *shape = part<QComboBox>("CompareShape");
    const int index = shape->findText(name);
    QVERIFY(index >= 0);
    shape->setCurrentIndex(index);
}

void TestCompareForm::opensBesideTheForm()
{
    open(kRow);
    QCOMPARE(compare()->windowTitle(), QStringLiteral("Сравнение методов"));
    QVERIFY(compare()->isWindow());
    QCOMPARE(compare()->windowModality(), Qt::NonModal);
    QCOMPARE(part<QLabel>("CompareRow")->text(), QStringLiteral("Ряд из 6: 5 2 8 2 9 1"));
    QCOMPARE(part<QLabel>("CompareCounts")->text(), QString());
    QCOMPARE(part<QComboBox>("CompareShape")->count(), 5);
    // The main window's log is not the comparison's to change.
    QCOMPARE(m_window.logText(), QString());

    // Opened again on another row: the same window, on the new row.
    QPointer<TCompareForm> first = compare();
    m_window.setCells({"3", "1"});
    m_window.typeCount(QStringLiteral("2"));
    m_window.click(QStringLiteral("Button12"));
    QCOMPARE(compare(), first.data());
    QCOMPARE(part<QLabel>("CompareRow")->text(), QStringLiteral("Ряд из 2: 3 1"));
}

// clang-format off
void TestCompareForm::readsTheRowAsTheSortsDo_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("bad cell") << "3" << QStringList{"1", "x", "2"};
    QTest::newRow("empty cell") << "4" << QStringList{"1", "2", "3"};
    QTest::newRow("empty count") << "" << QStringList{"1", "2"};
    QTest::newRow("over the limit") << "5001" << QStringList{"1", "2"};
}
// clang-format on

// A row direct exchange refuses brings the same box here, and no window.
void TestCompareForm::readsTheRowAsTheSortsDo()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    m_window.enterRow(cells);
    m_window.typeCount(count);
    m_window.click(QStringLiteral("Button2"));
    const QStringList sortErrors = m_window.boxes.errors;
    QCOMPARE(sortErrors.size(), 1);
    m_window.boxes.errors.clear();
    m_window.click(QStringLiteral("Button12"));
    QCOMPARE(m_window.boxes.errors, sortErrors);
    QVERIFY(!compare());
}

void TestCompareForm::countsAreTheToolTips_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("six") << kRow;
    QTest::newRow("one") << QStringList{"7"};
    QTest::newRow("equal") << QStringList{"4", "4", "4", "4"};
    QTest::newRow("sorted") << QStringList{"-3", "0", "0", "8", "12"};
    QTest::newRow("sixty descending") << DescendingCells(60);
}

QStringList TestCompareForm::toolTipsOf(const QStringList &cells)
{
    m_window.enterRow(cells);
    QStringList tips;
    for (const char *sort : {"Button2", "Button1"}) {
        m_window.click(QLatin1String(sort));
        tips << m_window.logView()->toolTip();
    }
    return tips;
}

// The counts in large type are those the log's tool tip gives after each sort.
void TestCompareForm::countsAreTheToolTips()
{
    QFETCH(QStringList, cells);
    const QStringList tips = toolTipsOf(cells);
    QVERIFY(!tips[0].isEmpty() && !tips[1].isEmpty());
    m_window.click(QStringLiteral("Button12"));
    QVERIFY(compare());
    QTest::mouseClick(part<QPushButton>("CompareMeasure"), Qt::LeftButton);
    QCOMPARE(part<QLabel>("CompareCounts")->text(),
             QStringLiteral("Прямой обмен. %1\nДвоичное включение. %2").arg(tips[0], tips[1]));
    QVERIFY(m_window.boxes.errors.isEmpty());
}

void TestCompareForm::predictThenMeasure()
{
    open(kRow);
    QCOMPARE(part<QLabel>("CompareVerdict")->text(), QStringLiteral("Запишите прогноз и нажмите «Измерить»."));
    QTest::keyClicks(part<QLineEdit>("ComparePredictDirectComparisons"), "15");
    QTest::keyClicks(part<QLineEdit>("ComparePredictDirectExchanges"), "3");
    QTest::keyClicks(part<QLineEdit>("ComparePredictBinaryComparisons"), "12");
    QTest::mouseClick(part<QPushButton>("CompareMeasure"), Qt::LeftButton);
    // 5 2 8 2 9 1: fifteen comparisons, five exchanges; binary insertion
    // probes 1, 1, 2, 2, 3 times and moves 1 + 0 + 2 + 0 + 5 values.
    QCOMPARE(part<QLabel>("CompareCounts")->text(),
             QStringLiteral("Прямой обмен. Сравнений: 15, обменов: 5.\nДвоичное включение. Сравнений: 9, сдвигов: 8."));
    QCOMPARE(part<QLabel>("CompareVerdict")->text(),
             QStringLiteral("Прямой обмен, сравнения: Прогноз 15 — точен\n"
                            "Прямой обмен, обмены: Прогноз 3 — меньше на 2 (40 %)\n"
                            "Двоичное включение, сравнения: Прогноз 12 — больше на 3 (33 %)\n"
                            "Двоичное включение, сдвиги: Прогноза не было"));
}

// An estimate that is not a count gets the error box, and what was shown
// stays.
void TestCompareForm::badEstimateChangesNothing()
{
    open(kRow);
    QTest::mouseClick(part<QPushButton>("CompareMeasure"), Qt::LeftButton);
    const QString counts = part<QLabel>("CompareCounts")->text();
    const QString verdict = part<QLabel>("CompareVerdict")->text();
    QTest::keyClicks(part<QLineEdit>("ComparePredictBinaryMoves"), "-7");
    QTest::mouseClick(part<QPushButton>("CompareMeasure"), Qt::LeftButton);
    QCOMPARE(m_window.boxes.errors, QStringList{"Прогноз — целое неотрицательное число, а не «-7»."});
    QCOMPARE(part<QLabel>("CompareCounts")->text(), counts);
    QCOMPARE(part<QLabel>("CompareVerdict")->text(), verdict);
}

void TestCompareForm::sweepFillsChartAndTable_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("movesFormula");
    QTest::newRow("random") << "случайный"
                            << "n(n−1)/4";
    QTest::newRow("reversed") << "обратный"
                              << "n(n−1)/2";
}

// Every point of the sweep in the table and on both halves of the chart,
// its formulas beside the measured lines, its axes named.
void TestCompareForm::sweepFillsChartAndTable()
{
    QFETCH(QString, shape);
    QFETCH(QString, movesFormula);
    open(kRow);
    chooseShape(shape);
    measured();
    const QAbstractItemModel &table = compare()->table();
    QCOMPARE(table.rowCount(), kSweepPoints);
    QCOMPARE(table.index(0, 0).data().toString(), QStringLiteral("2"));
    QCOMPARE(table.index(kSweepPoints - 1, 0).data().toString(), QStringLiteral("5000"));
    QCOMPARE(table.index(kSweepPoints - 1, 1).data().toString(), QStringLiteral("12497500"));
    QCOMPARE(table.index(kSweepPoints - 1, 2).data().toString(), QStringLiteral("4999"));
    auto *progress = part<QProgressBar>("CompareProgress");
    QCOMPARE(progress->maximum(), kSweepPoints);
    QCOMPARE(progress->value(), kSweepPoints);
    QVERIFY(!part<QPushButton>("CompareRun")->isEnabled());

    const QList<QChartView *> views = part<QWidget>("CompareChart")->findChildren<QChartView *>();
    QCOMPARE(views.size(), 2);
    QStringList names;
    for (QChartView *view : views) {
        QChart *chart = view->chart();
        for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
            QCOMPARE(axis->titleText(), QStringLiteral("Количество элементов n"));
        QVERIFY(!chart->axes(Qt::Vertical).constFirst()->titleText().isEmpty());
        for (QAbstractSeries *series : chart->series()) {
            names << series->name();
            QCOMPARE(qobject_cast<QLineSeries *>(series)->count(), kSweepPoints);
        }
        // Every line within the axes.
        auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).constFirst());
        for (QAbstractSeries *series : chart->series())
            for (const QPointF &point : qobject_cast<QLineSeries *>(series)->points())
                QVERIFY(point.y() <= y->max());
    }
    QCOMPARE(names, (QStringList{"Прямой обмен", "n(n−1)/2", "Двоичное включение", "n·log₂n", "Прямой обмен", "n−1",
                                 "Двоичное включение", movesFormula}));
    const QString key = "Данные: " + shape + ". Сплошная линия — измерено, пунктир — формула.";
    for (QChartView *view : views)
        QCOMPARE(view->accessibleDescription(), key);
    // The key as a screen reader hears it: its words, not its markup.
    const QString heard = QAccessible::queryAccessibleInterface(part<QLabel>("CompareKey"))->text(QAccessible::Name);
    QVERIFY2(heard.contains("Прямой обмен") && heard.contains("Двоичное включение") && heard.endsWith(key)
                 && !heard.contains('<'),
             qPrintable(heard));
    // The measured moves on the chart are the table's.
    auto *moves = qobject_cast<QLineSeries *>(views[1]->chart()->series().at(2));
    QCOMPARE(qint64(moves->at(kSweepPoints - 1).y()), table.index(kSweepPoints - 1, 4).data().toLongLong());
}

// Stopped part-way, the sweep keeps what it measured; resumed, it ends on
// the table an uninterrupted sweep gives.
void TestCompareForm::stoppedAndResumed()
{
    open(kRow);
    auto *run = part<QPushButton>("CompareRun");
    QCOMPARE(run->text(), QStringLiteral("Остановить"));
    QVERIFY(compare()->sweeping());
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!compare()->sweeping(), kSweepTimeout);
    const int stoppedAt = compare()->table().rowCount();
    QVERIFY2(stoppedAt < kSweepPoints, "the sweep ended before it was stopped");
    QCOMPARE(run->text(), QStringLiteral("Продолжить"));
    QVERIFY(run->isEnabled());
    QCOMPARE(part<QProgressBar>("CompareProgress")->value(), stoppedAt);
    const QStringList early = tableRows(compare()->table());

    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(compare()->sweeping());
    measured();
    const QStringList resumed = tableRows(compare()->table());
    QCOMPARE(resumed.size(), kSweepPoints);
    QCOMPARE(resumed.mid(0, stoppedAt), early);

    // Another shape and back again: a sweep of its own, run through.
    chooseShape(QStringLiteral("упорядоченный"));
    chooseShape(QStringLiteral("случайный"));
    measured();
    QCOMPARE(tableRows(compare()->table()), resumed);
}

// A shape chosen while another is measured starts over on the new one only.
void TestCompareForm::shapeChangedWhileMeasuring()
{
    open(kRow);
    QVERIFY(compare()->sweeping());
    chooseShape(QStringLiteral("упорядоченный"));
    measured();
    const QAbstractItemModel &table = compare()->table();
    QCOMPARE(table.rowCount(), kSweepPoints);
    for (int r = 0; r < table.rowCount(); ++r)
        QCOMPARE(table.index(r, 4).data().toString(), QStringLiteral("0"));
}

// From the first estimate Tab passes every control once, in the order the
// eye reads them, and comes back; the chart, which takes no keys, and the
// finished sweep's button are passed by, as is the table on its hidden page.
void TestCompareForm::tabGoesRoundTheWindow()
{
    open(kRow);
    measured();
    compare()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(compare()));
    auto *first = part<QWidget>("ComparePredictDirectComparisons");
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int k = 0; k < 12; ++k) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        visited << (qobject_cast<QTabBar *>(focused) ? QStringLiteral("pages") : focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"ComparePredictDirectComparisons", "ComparePredictDirectExchanges",
                                   "ComparePredictBinaryComparisons", "ComparePredictBinaryMoves", "CompareMeasure",
                                   "CompareShape", "pages", "CompareSaveCsv", "CompareSavePng", "CompareSavePdf",
                                   "ComparePredictDirectComparisons", "ComparePredictDirectExchanges"}));
}

// The table as a screen reader walks it: named, its size, each cell's text
// with the heading of its column.
void TestCompareForm::heardAsATable()
{
    open(kRow);
    chooseShape(QStringLiteral("обратный"));
    measured();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(part<QTableView>("CompareTable"));
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Таблица стоимости методов"));
    QAccessibleTableInterface *cells = table->tableInterface();
    QCOMPARE(cells->rowCount(), kSweepPoints);
    QCOMPARE(cells->columnCount(), 5);
    QAccessibleInterface *cell = cells->cellAt(1, 4);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("1225"));
    const QList<QAccessibleInterface *> headings = cell->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headings.size(), 1);
    // Qt's table view makes its heading cells for the caller, outside its
    // cache of interfaces; given an id, a heading is the cache's to delete.
    QAccessibleInterface *heading = headings.constFirst();
    const auto dropped =
        qScopeGuard([id = QAccessible::uniqueId(heading)] { QAccessible::deleteAccessibleInterface(id); });
    QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Двоичное включение: сдвигов"));
}

// The table as CSV, the chart as a picture and as a PDF whose texts a
// reader finds whole, whatever the window's size; each save says so.
void TestCompareForm::savesTableAndChart()
{
    open(kRow);
    measured();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("таблица.csv"));
    const QString png = dir.filePath(QStringLiteral("график.png"));
    const QString pdf = dir.filePath(QStringLiteral("график.pdf"));
    m_window.dialogs.answers << csv << png << pdf;
    for (const char *save : {"CompareSaveCsv", "CompareSavePng", "CompareSavePdf"})
        QTest::mouseClick(part<QPushButton>(save), Qt::LeftButton);
    QCOMPARE(m_window.boxes.information, (QStringList{"Таблица сохранена!", "График сохранён!", "График сохранён!"}));

    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    QCOMPARE(table.readAll(), CompareTableCsv(TDataShape::Random, compare()->table().points(), QLatin1Char(',')));
    table.close();
    // The file type for Excel with Russian settings: semicolons.
    m_window.dialogs.answers << csv;
    m_window.dialogs.filterAnswers << 2;
    QTest::mouseClick(part<QPushButton>("CompareSaveCsv"), Qt::LeftButton);
    QVERIFY(table.open(QIODevice::ReadOnly));
    QCOMPARE(table.readAll(), CompareTableCsv(TDataShape::Random, compare()->table().points(), QLatin1Char(';')));

    QImage picture(png);
    QCOMPARE(picture.size(), TChartKit::kPictureSize);
    // Drawn, not blank: the lines' colours are there.
    QVERIFY(picture.pixelColor(picture.width() / 4, picture.height() / 2) != QColor(Qt::black));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60'000));
    QCOMPARE(text.exitCode(), 0);
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *expected :
         {"Сравнения", "Обмены и сдвиги", "Количество элементов n", "сравнений", "Обменов,", "сдвигов",
          "Двоичное включение", "n(n−1)/4", "Данные: случайный.", "10000000"})
        QVERIFY2(words.contains(QString::fromUtf8(expected)), expected);
}

// Closed while it measures, the window goes at once and takes its thread
// with it.
void TestCompareForm::closedWhileMeasuring()
{
    open(DescendingCells(30));
    QVERIFY(compare()->sweeping());
    QPointer<TCompareForm> shown = compare();
    shown->close();
    QTRY_VERIFY(!shown);
    // The form goes on as before.
    m_window.click(QStringLiteral("Button2"));
    QVERIFY(m_window.boxes.errors.isEmpty());
}

void TestCompareForm::closesWithTheMainWindow()
{
    open(kRow);
    QPointer<TCompareForm> shown = compare();
    m_window.form->close();
    QTRY_VERIFY(!shown);
}

QTEST_MAIN(TestCompareForm)
#include "tst_compareform.moc"
