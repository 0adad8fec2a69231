/*
 * Checks the counts that the two sorts report and the pieces that carry those counts to the screen
 * and to files. MeasureCosts is run on rows from MakeShapedRow and checked three ways: against
 * closed forms, against counts worked out here independently (bit widths and inversions), and
 * against the sorts run directly. The formulas drawn beside the lines are checked at n = 2000.
 * TCostSweep is run whole, then stopped through a shared atomic flag and resumed, and its points
 * feed TCompareTableModel and CompareTableCsv. Estimates go through ReadPrediction and
 * PredictionVerdict, and saving goes through SaveCompareFile with scripted dialogs and recorded
 * boxes.
 */
#include "compare/comparefiles.h"
#include "compare/comparetable.h"
#include "compare/costsweep.h"
#include "compare/methodcosts.h"
#include "compare/prediction.h"
#include "platform/errors.h"
#include "support/recorders.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <numeric>
#include <set>

// Lets TDataShape be a QTest data column, so the data functions can use addColumn<TDataShape> and
// the tests can use QFETCH on it.
Q_DECLARE_METATYPE(TDataShape)

namespace {

// One fixed seed makes every seeded row the same on each run, which lets separately run sweeps be
// compared point by point.
constexpr quint32 kSeed = 7;

// Binary insertion's comparisons worked out from how its search narrows,
// not from its code: inserting slot i searches the i − 1 slots before it.
// Always going right (a sorted row) leaves ⌊(L − 1)/2⌋ of L slots, which
// takes ⌊log₂ i⌋ probes; always going left (a reversed row) leaves ⌊L/2⌋,
// which takes as many probes as i − 1 has bits.
qint64 sortedComparisons(qint32 n)
{
    // Adds ⌊log₂ i⌋, written as bit_width(i) − 1, for i from 2 to n. For n = 4 this is 1 + 1 + 2 =
    // 4, as in the row worked by hand, and for n below 2 it is 0.
    qint64 total = 0;
    for (qint32 i = 2; i <= n; ++i)
        total += std::bit_width(quint32(i)) - 1;
    return total;
}

// Adds bit_width(i − 1) for i from 2 to n. For n = 4 this is bit_width(1) + bit_width(2) +
// bit_width(3) = 1 + 2 + 2 = 5.
qint64 reversedComparisons(qint32 n)
{
    qint64 total = 0;
    for (qint32 i = 2; i <= n; ++i)
        total += std::bit_width(quint32(i - 1));
    return total;
}

// Values out of order, counted pair by pair: what binary insertion moves.
qint64 inversions(const TItemArray &row, qint32 n)
{
    // Checks every pair of the 1-based slots 1..n, which costs O(n²). A pair of equal values is
    // not counted, so repeated values lower the total.
    qint64 total = 0;
    for (qint32 i = 1; i <= n; ++i)
        for (qint32 j = i + 1; j <= n; ++j)
            total += row[i] > row[j];
    return total;
}

// Counts the passes direct exchange reports, one exchange each.
class TCountingSink : public TPassSink
{
public:
    // The arguments are ignored, so each call adds exactly one, whatever the pass contains.
    void passDone(const TItemArray &, qint32, qint32, qint32) override { ++passes; }
    qint64 passes = 0;
};

// Copies the values into a QList so rows can be compared with QCOMPARE and passed to std
// algorithms.
QList<qint32> valuesOf(const TItemArray &row)
{
    return {row.values().begin(), row.values().end()};
}

} // namespace

// Each table-driven slot is paired with its _data slot, which QTest runs first to fill the rows.
class TestMethodCosts : public QObject
{
    Q_OBJECT

private slots:
    void directExchangeExact_data();
    void directExchangeExact();
    void binaryInsertionExact_data();
    void binaryInsertionExact();
    void measuredAsTheSortsCount_data();
    void measuredAsTheSortsCount();
    void shapedRows_data();
    void shapedRows();
    void formulasAgainstMeasured_data();
    void formulasAgainstMeasured();
    void sweepSizes_data();
    void sweepSizes();
    void sweepCancelledAndResumed();
    void sweepCancelledBeforeItStarts();
    void readPrediction_data();
    void readPrediction();
    void predictionVerdict_data();
    void predictionVerdict();
    void tableModel();
    void csvForSpreadsheets();
    void saveThroughDialog_data();
    void saveThroughDialog();
    void failedSaveKeepsTheFile();
};

void TestMethodCosts::directExchangeExact_data()
{
    // Every shape is crossed with sizes that include the edge cases 1 and 2 as well as odd and
    // even lengths; rows are named like "<shape name> 20".
    QTest::addColumn<TDataShape>("shape");
    QTest::addColumn<qint32>("n");
    for (const TDataShape shape : kDataShapes)
        for (const qint32 n : {1, 2, 3, 20, 21, 257, 1000})
            QTest::addRow("%s %d", qPrintable(ShapeName(shape)), n) << shape << n;
}

// Straight selection compares every pair once and exchanges once a pass,
// whatever the data.
void TestMethodCosts::directExchangeExact()
{
    QFETCH(TDataShape, shape);
    QFETCH(qint32, n);
    const TMethodCosts costs = MeasureCosts(MakeShapedRow(shape, n, kSeed), n);
    // The cast to qint64 comes before the multiplication, so the product is formed in 64 bits. For
    // n = 20 the counts are 190 comparisons and 19 exchanges; for n = 1 both are 0.
    QCOMPARE(costs.direct.comparisons, qint64(n) * (n - 1) / 2);
    QCOMPARE(costs.direct.exchanges, qint64(n - 1));
}

void TestMethodCosts::binaryInsertionExact_data()
{
    QTest::addColumn<TDataShape>("shape");
    QTest::addColumn<qint32>("n");
    QTest::addColumn<qint64>("comparisons");
    QTest::addColumn<qint64>("moves");
    // The sizes 7, 8, 9, 1024 and 1025 sit around powers of two, where the bit-width sums change
    // their step.
    for (const qint32 n : {1, 2, 3, 4, 7, 8, 9, 100, 1024, 1025, 5000}) {
        // A sorted row has no inversions, so 0 moves. A reversed row has every pair inverted, so
        // n(n−1)/2 moves.
        QTest::addRow("sorted %d", n) << TDataShape::Sorted << n << sortedComparisons(n) << qint64(0);
        QTest::addRow("reversed %d", n) << TDataShape::Reversed << n << reversedComparisons(n)
                                        << qint64(n) * (n - 1) / 2;
    }
    // By hand: the probes of 2, 3 and 4 into a sorted row are 1, 1, 2.
    QTest::newRow("sorted 4 by hand") << TDataShape::Sorted << 4 << qint64(4) << qint64(0);
    // The hand-worked rows check the helpers themselves. Reversed 4 probes 1, 2 and 2 times,
    // giving 5, and moves 1 + 2 + 3 = 6 values.
    QTest::newRow("reversed 4 by hand") << TDataShape::Reversed << 4 << qint64(5) << qint64(6);
}

void TestMethodCosts::binaryInsertionExact()
{
    QFETCH(TDataShape, shape);
    QFETCH(qint32, n);
    QFETCH(qint64, comparisons);
    QFETCH(qint64, moves);
    const TMethodCosts costs = MeasureCosts(MakeShapedRow(shape, n, kSeed), n);
    QCOMPARE(costs.binary.comparisons, comparisons);
    QCOMPARE(costs.binary.moves, moves);
}

void TestMethodCosts::measuredAsTheSortsCount_data()
{
    // Only the shapes whose counts depend on the drawn data are used here, so the expected values
    // must come from running the sorts.
    QTest::addColumn<TDataShape>("shape");
    QTest::addColumn<qint32>("n");
    for (const TDataShape shape : {TDataShape::Random, TDataShape::NearlySorted, TDataShape::ManyEqual})
        for (const qint32 n : {2, 50, 999})
            QTest::addRow("%s %d", qPrintable(ShapeName(shape)), n) << shape << n;
}

// Where no formula is exact the counts are the sorts' own, on the row as it
// was: binary insertion's moves are its values out of order, and the row
// given is left unsorted.
void TestMethodCosts::measuredAsTheSortsCount()
{
    QFETCH(TDataShape, shape);
    QFETCH(qint32, n);
    const TItemArray row = MakeShapedRow(shape, n, kSeed);
    // The values are taken before measuring so the test can show that MeasureCosts leaves the
    // given row in its original order.
    const QList<qint32> before = valuesOf(row);
    const TMethodCosts costs = MeasureCosts(row, n);
    QCOMPARE(valuesOf(row), before);

    // Each sort gets its own copy, so both start from the original order, as MeasureCosts' sorts
    // must.
    TItemArray direct = row;
    TCountingSink sink;
    const TDirectExchangeCost directCost = DirectExchangeSort(direct, n, sink);
    TItemArray binary = row;
    const TBinaryInsertionCost binaryCost = BinaryInsertionSort(binary, n);
    // The counts are compared through CostSentence, which compares the text each cost struct
    // produces rather than the structs themselves.
    QCOMPARE(CostSentence(costs.direct), CostSentence(directCost));
    QCOMPARE(CostSentence(costs.binary), CostSentence(binaryCost));
    // Direct exchange reports one pass per exchange, so its exchange count must equal the number
    // of sink calls.
    QCOMPARE(costs.direct.exchanges, sink.passes);
    // The row is still unsorted here, as checked above, so its inversions give the expected number
    // of moves.
    QCOMPARE(costs.binary.moves, inversions(row, n));
}

void TestMethodCosts::shapedRows_data()
{
    QTest::addColumn<qint32>("n");
    // At 19 and 2, n / 20 is 0 exchanges; at 40 and 41 it is 2; at 1000 it is 50.
    for (const qint32 n : {2, 19, 40, 41, 1000})
        QTest::addRow("%d", n) << n;
}

void TestMethodCosts::shapedRows()
{
    QFETCH(qint32, n);
    const auto row = [n](TDataShape shape, quint32 seed = kSeed) { return MakeShapedRow(shape, n, seed); };
    QList<qint32> ascending(n);
    // Fills ascending with 1..n, the expected sorted row; its reverse is the expected reversed
    // row.
    std::iota(ascending.begin(), ascending.end(), 1);
    QCOMPARE(valuesOf(row(TDataShape::Sorted)), ascending);
    QList<qint32> descending(ascending.rbegin(), ascending.rend());
    QCOMPARE(valuesOf(row(TDataShape::Reversed)), descending);

    // 1..n with n / 20 neighbours exchanged, no slot in two exchanges.
    const TItemArray nearly = row(TDataShape::NearlySorted);
    QList<qint32> nearlySorted = valuesOf(nearly);
    // Sorting a copy and matching 1..n shows that the nearly sorted row is a permutation of 1..n.
    std::sort(nearlySorted.begin(), nearlySorted.end());
    QCOMPARE(nearlySorted, ascending);
    qint32 exchanged = 0;
    // Each slot out of place must start a neighbour pair (i + 1, i). Skipping past the partner
    // counts each pair once and fails if a slot belongs to two exchanges. The check i < n keeps
    // slot i + 1 in range.
    for (qint32 i = 1; i <= n; ++i)
        if (nearly[i] != i) {
            QVERIFY(i < n);
            QCOMPARE(nearly[i], i + 1);
            QCOMPARE(nearly[i + 1], i);
            ++exchanged;
            ++i;
        }
    QCOMPARE(exchanged, n / 20);

    const QList<qint32> equal = valuesOf(row(TDataShape::ManyEqual));
    // Every ManyEqual value must lie between 1 and kManyEqualValues.
    QVERIFY(std::all_of(equal.begin(), equal.end(), [](qint32 v) { return v >= 1 && v <= kManyEqualValues; }));

    // The same seed draws the same row; another seed another one.
    for (const TDataShape shape : {TDataShape::Random, TDataShape::ManyEqual, TDataShape::NearlySorted}) {
        // Two draws with the same seed must give identical rows.
        QCOMPARE(valuesOf(row(shape)), valuesOf(row(shape)));
        // Below 40, n / 20 is at most 1. At n = 19 the nearly sorted row has no exchanges at all,
        // so it is the same whatever the seed; the seed-difference check therefore only runs from
        // 40 up.
        if (n >= 40)
            QVERIFY(valuesOf(row(shape)) != valuesOf(row(shape, kSeed + 1)));
    }
    const QList<qint32> random = valuesOf(row(TDataShape::Random));
    if (n >= 1000)
        QVERIFY(std::set<qint32>(random.begin(), random.end()).size() > std::size_t(n) * 99 / 100);
    QVERIFY(std::all_of(random.begin(), random.end(), [](qint32 v) { return v >= 0; }));
}

void TestMethodCosts::formulasAgainstMeasured_data()
{
    QTest::addColumn<TDataShape>("shape");
    QTest::addColumn<QString>("movesText");
    // A tolerance of 0 means the formula must equal the measured count exactly.
    QTest::addColumn<double>("tolerance"); // of the measured moves, at n = 2000
    QTest::newRow("random") << TDataShape::Random << "n(n−1)/4" << 0.05;
    QTest::newRow("sorted") << TDataShape::Sorted << "0" << 0.0;
    QTest::newRow("reversed") << TDataShape::Reversed << "n(n−1)/2" << 0.0;
    // Each neighbour exchange is a single inversion, so at n = 2000 binary insertion makes exactly
    // 100 moves.
    QTest::newRow("nearly sorted") << TDataShape::NearlySorted << "⌊n/20⌋" << 0.0;
    QTest::newRow("many equal") << TDataShape::ManyEqual << "n(n−1)/5" << 0.05;
}

// The formulas drawn beside the lines: exact where the method makes them so,
// near the measured count where they are expectations, n·log₂n above
// binary insertion's comparisons by less than 2.5 n.
void TestMethodCosts::formulasAgainstMeasured()
{
    QFETCH(TDataShape, shape);
    QFETCH(QString, movesText);
    QFETCH(double, tolerance);
    const qint32 n = 2000;
    const TMethodCosts costs = MeasureCosts(MakeShapedRow(shape, n, kSeed), n);
    // Direct exchange's formulas are exact, so they are compared as doubles. At n = 2000 the
    // comparisons are 1999000 and the exchanges 1999.
    QCOMPARE(DirectComparisonsFormula().value(n), double(costs.direct.comparisons));
    QCOMPARE(DirectExchangesFormula().value(n), double(costs.direct.exchanges));
    const double binaryComparisons = BinaryComparisonsFormula().value(n);
    // At n = 2000, n·log₂n is about 21932. The measured comparisons must not exceed it and must
    // fall short of it by less than 2.5n = 5000.
    QVERIFY2(binaryComparisons >= double(costs.binary.comparisons)
                 && binaryComparisons - double(costs.binary.comparisons) < 2.5 * n,
             qPrintable(QStringLiteral("%1 against %2").arg(binaryComparisons).arg(costs.binary.comparisons)));
    const TCostFormula moves = BinaryMovesFormula(shape);
    // The text is the label drawn beside the moves line on the chart.
    QCOMPARE(moves.text, movesText);
    // The gap is measured relative to the measured moves. For the sorted shape the measured count
    // is 0 and the tolerance 0, so the formula must give exactly 0.
    QVERIFY2(std::abs(moves.value(n) - double(costs.binary.moves)) <= tolerance * double(costs.binary.moves),
             qPrintable(QStringLiteral("%1 against %2").arg(moves.value(n)).arg(costs.binary.moves)));
}

void TestMethodCosts::sweepSizes_data()
{
    QTest::addColumn<qint32>("largest");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<QList<qint32>>("sizes");
    // As the rows show, a sweep starts at 2, then takes the multiples of step, and ends on largest
    // even when largest is not a multiple. A largest of 1 gives no sizes at all.
    QTest::newRow("none") << 1 << 50 << QList<qint32>{};
    QTest::newRow("two") << 2 << 50 << QList<qint32>{2};
    QTest::newRow("odd end") << 120 << 50 << QList<qint32>{2, 50, 100, 120};
    QTest::newRow("step of one") << 4 << 1 << QList<qint32>{2, 3, 4};
    QList<qint32> classroom{2};
    for (qint32 n = 50; n <= 5000; n += 50)
        classroom << n;
    // Gives 2 followed by 50..5000 in steps of 50, which is 101 sizes. These are the 101 points
    // the comparison window's sweep fills.
    QTest::newRow("the count limit") << 5000 << 50 << classroom;
}

void TestMethodCosts::sweepSizes()
{
    QFETCH(qint32, largest);
    QFETCH(qint32, step);
    QFETCH(QList<qint32>, sizes);
    const std::vector<qint32> made = SweepSizes(largest, step);
    QCOMPARE(QList<qint32>(made.begin(), made.end()), sizes);
}

// A sweep stopped part-way keeps its points and goes on from there to what
// one run alone measures.
void TestMethodCosts::sweepCancelledAndResumed()
{
    // The sizes are arbitrary and include the neighbours 200 and 201. Each step of this test must
    // get the same points as one uninterrupted run.
    const std::vector<qint32> sizes{2, 5, 30, 200, 201, 600};
    TCostSweep whole(TDataShape::Random, sizes, kSeed);
    const std::atomic<bool> never{false};
    // run returns true only when every size has been measured.
    QVERIFY(whole.run(never));
    QVERIFY(whole.finished());

    TCostSweep stopped(TDataShape::Random, sizes, kSeed);
    std::atomic<bool> cancelled{false};
    int calls = 0;
    // The callback runs after each point. On the third call it sets the flag, so the sweep stops
    // with exactly three points measured.
    const auto cancelAfterThree = [&] {
        if (++calls == 3)
            cancelled = true;
    };
    QVERIFY(!stopped.run(cancelled, cancelAfterThree));
    QCOMPARE(stopped.measured(), std::size_t(3));
    QVERIFY(!stopped.finished());
    // Nothing moves while it stays cancelled.
    QVERIFY(!stopped.run(cancelled));
    QCOMPARE(stopped.measured(), std::size_t(3));
    const std::vector<TSweepPoint> early = stopped.pointsFrom(0);

    cancelled = false;
    // After the flag is cleared the sweep goes on from point four. The callback runs three more
    // times, bringing calls to 6, and since only the third call sets the flag, nothing stops it
    // again.
    QVERIFY(stopped.run(cancelled, cancelAfterThree));
    QCOMPARE(calls, 6);
    QVERIFY(stopped.finished());
    // pointsFrom(k) returns the points from index k on: 2 from index 4, and none from index 6.
    QCOMPARE(stopped.pointsFrom(4).size(), std::size_t(2));
    QVERIFY(stopped.pointsFrom(6).empty());

    const std::vector<TSweepPoint> a = whole.pointsFrom(0);
    const std::vector<TSweepPoint> b = stopped.pointsFrom(0);
    QCOMPARE(b.size(), sizes.size());
    // Point by point, the resumed sweep gives the same sizes and counts as the whole run, so
    // stopping does not change which rows are drawn.
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        QCOMPARE(b[k].n, sizes[k]);
        QCOMPARE(CostSentence(b[k].costs.direct), CostSentence(a[k].costs.direct));
        QCOMPARE(CostSentence(b[k].costs.binary), CostSentence(a[k].costs.binary));
    }
    // The points kept at the stop are unchanged by the resumption.
    QCOMPARE(CostSentence(early[2].costs.binary), CostSentence(a[2].costs.binary));
}

void TestMethodCosts::sweepCancelledBeforeItStarts()
{
    TCostSweep sweep(TDataShape::Sorted, {2, 3}, kSeed);
    const std::atomic<bool> cancelled{true};
    // With the flag already set, run measures no point and returns false.
    QVERIFY(!sweep.run(cancelled));
    QCOMPARE(sweep.measured(), std::size_t(0));
    QVERIFY(sweep.pointsFrom(0).empty());
}

void TestMethodCosts::readPrediction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // QTest has no column for an optional value, so -1 marks "no estimate".
    QTest::addColumn<qint64>("value"); // -1 for no estimate
    QTest::newRow("nothing") << "" << true << qint64(-1);
    QTest::newRow("spaces") << "   " << true << qint64(-1);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("spaced") << " 45 " << true << qint64(45);
    // Surrounding spaces are ignored and blank text means no estimate. Up to twelve digits are
    // accepted; thirteen are refused, as are signs, fractions, spaces inside the number and
    // non-ASCII digits.
    QTest::newRow("twelve digits") << "999999999999" << true << qint64(999999999999);
    QTest::newRow("thirteen digits") << "1000000000000" << false << qint64(0);
    QTest::newRow("negative") << "-3" << false << qint64(0);
    QTest::newRow("plus") << "+3" << false << qint64(0);
    QTest::newRow("fraction") << "2.5" << false << qint64(0);
    QTest::newRow("word") << "много" << false << qint64(0);
    QTest::newRow("inner space") << "1 000" << false << qint64(0);
    QTest::newRow("arabic-indic digits") << "٣" << false << qint64(0);
}

void TestMethodCosts::readPrediction()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    if (!valid) {
        try {
            ReadPrediction(text);
            QFAIL("accepted");
        } catch (const ECommandError &error) {
            QCOMPARE(error.message(), QStringLiteral("Прогноз — целое неотрицательное число, а не «%1»").arg(text));
        }
        return;
    }
    const std::optional<qint64> read = ReadPrediction(text);
    // value_or(-1) turns "no estimate" into the column's -1.
    QCOMPARE(read.value_or(-1), value);
}

void TestMethodCosts::predictionVerdict_data()
{
    QTest::addColumn<qint64>("predicted"); // -1 for none
    QTest::addColumn<qint64>("measured");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("none") << qint64(-1) << qint64(10) << "Прогноза не было";
    QTest::newRow("exact") << qint64(10) << qint64(10) << "Прогноз 10 — точен";
    // The percentage is taken of the measured count: 2 of 10 is 20 %, and 2 of 3 is 66.7 %, shown
    // rounded as 67 %.
    QTest::newRow("above") << qint64(12) << qint64(10) << "Прогноз 12 — больше на 2 (20 %)";
    QTest::newRow("below, rounded") << qint64(1) << qint64(3) << "Прогноз 1 — меньше на 2 (67 %)";
    // With a measured count of 0 no percentage is given, only the difference.
    QTest::newRow("off none") << qint64(4) << qint64(0) << "Прогноз 4 — больше на 4";
    QTest::newRow("exact none") << qint64(0) << qint64(0) << "Прогноз 0 — точен";
}

void TestMethodCosts::predictionVerdict()
{
    QFETCH(qint64, predicted);
    QFETCH(qint64, measured);
    QFETCH(QString, verdict);
    // Turns the column's -1 back into an empty optional.
    QCOMPARE(PredictionVerdict(predicted < 0 ? std::nullopt : std::optional(predicted), measured), verdict);
}

void TestMethodCosts::tableModel()
{
    // A reversed sweep over 2, 10 and 100; its counts for reversed rows are known exactly.
    TCostSweep sweep(TDataShape::Reversed, {2, 10, 100}, kSeed);
    const std::atomic<bool> never{false};
    sweep.run(never);
    TCompareTableModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 5);
    // Appending a batch emits one rowsInserted covering all its rows, here first row 0 and last
    // row 2.
    model.append(sweep.pointsFrom(0));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 2);
    // Appending an empty batch emits nothing.
    model.append({});
    QCOMPARE(inserted.size(), 1);

    const QStringList headings{"n", "Прямой обмен: сравнений", "Прямой обмен: обменов", "Двоичное включение: сравнений",
                               "Двоичное включение: сдвигов"};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headings[column]);
    // Sections beyond the five columns, and every vertical section, give an invalid QVariant.
    QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QStringList last;
    for (int column = 0; column < 5; ++column)
        last << model.index(2, column).data().toString();
    // For n = 100 reversed: 4950 = 100·99/2 comparisons, 99 exchanges, the bit-width sum of
    // probes, and 4950 moves, because every pair is inverted.
    QCOMPARE(last, (QStringList{"100", "4950", "99", QString::number(reversedComparisons(100)), "4950"}));
    QVERIFY(!model.index(3, 0).data().isValid());
    // The model is flat: an index's children have no rows.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // clear empties the model through one modelReset signal.
    model.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
}

// Read back as a spreadsheet would: the byte order mark, UTF-8, one record
// a line, each with the shape and the five columns.
void TestMethodCosts::csvForSpreadsheets()
{
    TCostSweep sweep(TDataShape::ManyEqual, {2, 3}, kSeed);
    const std::atomic<bool> never{false};
    sweep.run(never);
    const std::vector<TSweepPoint> points = sweep.pointsFrom(0);
    const QByteArray csv = CompareTableCsv(TDataShape::ManyEqual, points, QLatin1Char(','));
    // The three bytes are the UTF-8 byte order mark, which tells a spreadsheet to read the
    // Cyrillic text as UTF-8.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.endsWith("\r\n"));
    // After the mark is dropped and the text split on CRLF, there are four parts: the heading
    // line, two records and the empty string after the final CRLF.
    const QStringList records = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[0], "Данные,n,Прямой обмен: сравнений,Прямой обмен: обменов,Двоичное включение: сравнений,"
                         "Двоичное включение: сдвигов");
    // With n = 2, direct exchange makes 1 comparison and 1 exchange, and binary insertion makes a
    // single probe; only the moves depend on the drawn values.
    QCOMPARE(records[1], QStringLiteral("много равных,2,1,1,1,%1").arg(points[0].costs.binary.moves));
    QCOMPARE(records[2], QStringLiteral("много равных,3,3,2,%1,%2")
                             .arg(points[1].costs.binary.comparisons)
                             .arg(points[1].costs.binary.moves));
    QCOMPARE(records[3], QString());
    // Every line feed must belong to a CRLF pair.
    QCOMPARE(csv.count('\n'), csv.count("\r\n"));
    // An empty sweep still names its columns.
    QCOMPARE(CompareTableCsv(TDataShape::Sorted, {}, QLatin1Char(',')).count("\r\n"), 1);
    // The same fields for Excel where the list separator is a semicolon.
    QCOMPARE(CompareTableCsv(TDataShape::ManyEqual, points, QLatin1Char(';')),
             "\xEF\xBB\xBF" + QString::fromUtf8(csv.mid(3)).replace(QLatin1Char(','), QLatin1Char(';')).toUtf8());
}

void TestMethodCosts::saveThroughDialog_data()
{
    // An empty answer cancels the save dialog.
    QTest::addColumn<QString>("answer"); // the file dialog's; empty cancels
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QString>("box"); // %1 is the path
    QTest::newRow("saved") << "table.csv" << true << "Таблица сохранена!";
    QTest::newRow("cancelled") << "" << true << "";
    QTest::newRow("writer failed") << "table.csv" << false << "Невозможно записать файл %1";
    // The folder in this path does not exist, so the file cannot be written even though the writer
    // reports success.
    QTest::newRow("missing folder") << "missing/table.csv" << true << "Невозможно записать файл %1";
}

void TestMethodCosts::saveThroughDialog()
{
    QFETCH(QString, answer);
    QFETCH(bool, writes);
    QFETCH(QString, box);
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    TRecordingBoxes boxes;
    // A path inside the temporary folder, or an empty path when the dialog is cancelled.
    const QString path = answer.isEmpty() ? QString() : dir.filePath(answer);
    dialogs.answers << path;
    TFileDialog dialog = MakeCompareTableDialog();
    // The writer writes one line and then returns writes; false reports a failed write.
    SaveCompareFile(dialog, dialogs, boxes, QStringLiteral("Таблица сохранена!"), [writes](QIODevice &file) {
        file.write("a,b\r\n");
        return writes;
    });
    // The dialog is shown once whatever the answer, including a cancel.
    QCOMPARE(dialogs.shown.size(), 1);
    const TFileDialog &shown = dialogs.shown.front();
    QCOMPARE(shown.kind, TFileDialog::Kind::Save);
    QCOMPARE(shown.defaultExt, QStringLiteral("csv"));
    QVERIFY(shown.has(TFileDialog::ofOverwritePrompt));
    // The filter alternates labels and patterns. The second type is the semicolon one, which the
    // form test picks by answering 2.
    QCOMPARE(shown.filter, QStringLiteral("таблица CSV (*.csv)|*.csv|таблица CSV для Excel, через точку с запятой "
                                          "(*.csv)|*.csv|все файлы (*.*)|*.*"));
    // A "%1" in the expected text marks the failure rows, and the path is filled into it. Success
    // and failure both go to the information box, so the error list stays empty.
    const bool failed = box.contains(QLatin1String("%1"));
    QCOMPARE(boxes.information, box.isEmpty() ? QStringList() : QStringList{failed ? box.arg(path) : box});
    QVERIFY(boxes.errors.isEmpty());
    const bool saved = !box.isEmpty() && !failed;
    // Only a successful save leaves table.csv behind.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("table.csv"))), saved);
    // Nothing but the saved file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), saved ? 1 : 0);
}

// A save that fails leaves the file there as it was.
void TestMethodCosts::failedSaveKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    TScriptedDialogs dialogs;
    dialogs.answers << path;
    TRecordingBoxes boxes;
    TFileDialog dialog = MakeComparePngDialog();
    // The writer writes "half" and then fails, after the dialog has accepted the path of a file
    // that already exists.
    SaveCompareFile(dialog, dialogs, boxes, QStringLiteral("График сохранён!"), [](QIODevice &file) {
        file.write("half");
        return false;
    });
    QCOMPARE(boxes.information, QStringList{QStringLiteral("Невозможно записать файл ") + path});
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The file at that path still holds its old bytes.
    QCOMPARE(old.readAll(), QByteArray("old picture"));
    // The PNG dialog defaults to png and the PDF dialog to pdf; neither needs to be shown to check
    // this.
    QCOMPARE(dialogs.shown.front().defaultExt, QStringLiteral("png"));
    QCOMPARE(MakeComparePdfDialog().defaultExt, QStringLiteral("pdf"));
}

// QTEST_GUILESS_MAIN is enough because dialogs and boxes are scripted objects and no widget is
// shown.
QTEST_GUILESS_MAIN(TestMethodCosts)
#include "tst_methodcosts.moc"
