/*
 * Tests the two sort commands, direct exchange and binary insertion, run on the window's three
 * controls: a count, a row of cells and a log. Expected logs are built by line and logOf: one line
 * per pass for direct exchange, one line of the sorted row for binary insertion, each followed by
 * an empty line and the notice. Further tests check the cost sentence left as the log's summary,
 * the error and untouched controls when loading fails, the marks on pass lines, the log record
 * against TReferenceLog, and taking passes back. Rows drawn at random come from a seed set in init
 * and printed by cleanup when a test fails.
 */
#include "platform/errors.h"
#include "platform/intconv.h"
#include "sorting/sorts.h"
#include "support/referencelog.h"
#include "support/taggedslots.h"
#include "support/testcontrols.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

namespace {

// Ends every successful log, after the empty line that follows the last pass line.
const QString kNotice = QStringLiteral("Массив отсортирован.");

// One log line as the log writes it: " v1 v2 ...\r".
QString line(const std::vector<qint32> &values)
{
    // Each value is preceded by a space, so {1, 3, 2} gives " 1 3 2\r".
    QString text;
    for (qint32 v : values)
        text += QLatin1Char(' ') + QString::number(v);
    return text + QLatin1Char('\r');
}

// logOf({}) gives "\r" plus the notice, the log of a direct exchange with no pass; logOf({{}})
// gives "\r\r" plus the notice, binary insertion's single empty line.
QString logOf(const std::vector<std::vector<qint32>> &lines)
{
    QString text;
    for (const auto &l : lines)
        text += line(l);
    return text + QLatin1Char('\r') + kNotice;
}

// Set before each run so loadFailures can show that a failed command leaves the summary as it was.
const QString kOldSummary = QStringLiteral("old summary");

// The three controls of the window, filled as a user would leave them.
struct Controls : TTestControls
{
    // The log starts as "old log" with the old summary, so the tests can tell whether a command
    // replaced them.
    Controls(const QString &countText, const QStringList &cells)
    {
        fill(countText, cells, QStringLiteral("old log"));
        log.setSummary(kOldSummary);
    }
};

// bounded(100) yields 0..99, so cells hold -40..59; the narrow range makes equal values common in
// longer rows.
QStringList randomCells(QRandomGenerator &generator, int n)
{
    QStringList cells;
    for (int i = 0; i < n; ++i)
        cells << QString::number(int(generator.bounded(100)) - 40);
    return cells;
}

// Pairs of values out of order: what insertion has to move past.
qint64 inversions(const QStringList &cells)
{
    // Checks every pair with i < j, so {3, 1, 2} gives 2; for 640 cells that is about 204,000
    // pairs.
    qint64 count = 0;
    for (int i = 0; i < cells.size(); ++i)
        for (int j = i + 1; j < cells.size(); ++j)
            count += cells[i].toInt() > cells[j].toInt();
    return count;
}

// Bounds of the comparisons a binary search makes among i positions.
int floorLog2(int i)
{
    // Largest k with 2^k <= i: 1 and 2 give 0 and 1, 5 gives 2.
    int log = 0;
    while ((1 << (log + 1)) <= i)
        ++log;
    return log;
}
// Smallest k with 2^k >= i: 5 gives 3, 4 gives 2, 1 gives 0.
int ceilLog2(int i)
{
    int log = 0;
    while ((1 << log) < i)
        ++log;
    return log;
}

// Span starts are counted from the start of their line, not from the start of the log.
QString spanText(const QString &log, qsizetype lineStart, const TLineMarks::TSpan &span)
{
    return log.mid(lineStart + span.start, span.length);
}

// Each cell is trimmed before conversion, and the values are sorted with the standard sort to give
// the order the commands must reach.
std::vector<qint32> sortedValuesOf(const QStringList &cells)
{
    std::vector<qint32> values;
    for (const QString &c : cells)
        values.push_back(c.trimmed().toInt());
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

class TestSorting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void directExchangeLog_data();
    void directExchangeLog();
    void binaryInsertionLog_data();
    void binaryInsertionLog();
    void sortsAgreeWithSortedCopy();
    void binaryInsertionKeepsEqualValuesInOrder();
    void loadFailures_data();
    void loadFailures();
    void shrinkThenGrowShowsHiddenCells();
    void costSentence_data();
    void costSentence();
    void costsOfRandomRows();
    void passMarks_data();
    void passMarks();
    void passMarksOfRandomRows();
    void recordGivesReferenceText_data();
    void recordGivesReferenceText();
    void recordTakesPassesBack_data();
    void recordTakesPassesBack();

private:
    // Random rows come from one seed per test, printed when the test fails;
    // SORTDEMO_TEST_SEED replays it.
    quint32 m_seed = 0;
    // Seeded anew in init before each test function.
    QRandomGenerator m_random;
};

// A SORTDEMO_TEST_SEED that is missing or not an unsigned number leaves given false, and a seed is
// drawn from the system generator instead.
void TestSorting::init()
{
    bool given = false;
    m_seed = qEnvironmentVariable("SORTDEMO_TEST_SEED").toUInt(&given);
    if (!given)
        m_seed = QRandomGenerator::system()->generate();
    m_random.seed(m_seed);
}

// Runs after each test function; the seed is printed only on failure, for replaying the same rows.
void TestSorting::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning("random rows were drawn with SORTDEMO_TEST_SEED=%u", m_seed);
}

// clang-format off
void TestSorting::directExchangeLog_data()
{
    // cols is the number of columns shown after the run; a count that is zero, negative or the
    // smallest int sorts nothing and still leaves one column.
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("cols");

    // Pass 1 exchanges 3 with the smallest value, 1, giving 1 3 2; pass 2 exchanges 3 with 2,
    // giving 1 2 3.
    QTest::newRow("example 3 1 2") << "3" << QStringList{"3", "1", "2"} << logOf({{1, 3, 2}, {1, 2, 3}}) << 3;
    QTest::newRow("one element") << "1" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("count zero") << "0" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("count negative") << "-3" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("count smallest") << "-2147483648" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("already sorted") << "2" << QStringList{"1", "2"} << logOf({{1, 2}}) << 2;
    // Pass 1 takes the first of the two equal smallest values, slot 2, so the line reads 1 2 1,
    // not 1 1 2.
    QTest::newRow("equal values first minimum") << "3" << QStringList{"2", "1", "1"} << logOf({{1, 2, 1}, {1, 1, 2}}) << 3;
    QTest::newRow("negative values") << "3" << QStringList{"-40", "59", "0"} << logOf({{-40, 59, 0}, {-40, 0, 59}}) << 3;
    QTest::newRow("extremes") << "3" << QStringList{"2147483647", "-2147483648", "0"}
                              << logOf({{-2147483647 - 1, 2147483647, 0}, {-2147483647 - 1, 0, 2147483647}}) << 3;
    // "$3" is read as count 3, "  $1F" as 31 with its leading spaces, "012" as 12 and "-$1" as -1;
    // the first pass already leaves the row sorted, yet both pass lines are written.
    QTest::newRow("hex and spaces") << "$3" << QStringList{"  $1F", "012", "-$1"} << logOf({{-1, 12, 31}, {-1, 12, 31}}) << 3;
    // Only the first three cells are sorted and the row shrinks to three columns.
    QTest::newRow("count below columns") << "3" << QStringList{"4", "9", "1", "7", "2"} << logOf({{1, 9, 4}, {1, 4, 9}}) << 3;
}
// clang-format on

void TestSorting::directExchangeLog()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(QString, log);
    QFETCH(int, cols);

    Controls controls(count, cells);
    // The shown cells keep their typed text, only cut to the shown columns: the sort writes to the
    // log, not back to the row.
    const QStringList expectedRow = cells.mid(0, cols);

    RunDirectExchange(controls);
    QCOMPARE(controls.log.text(), log);
    QCOMPARE(controls.shownCells(), expectedRow);
}

// clang-format off
void TestSorting::binaryInsertionLog_data()
{
    // No cols column: binary insertion always writes exactly one line, empty when count is zero or
    // negative, and the row is compared whole afterwards.
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("log");

    QTest::newRow("example 5 2 8 2") << "4" << QStringList{"5", "2", "8", "2"} << logOf({{2, 2, 5, 8}});
    QTest::newRow("one element") << "1" << QStringList{"7"} << logOf({{7}});
    QTest::newRow("count zero") << "0" << QStringList{"7"} << logOf({{}});
    QTest::newRow("count negative") << "-3" << QStringList{"7"} << logOf({{}});
    QTest::newRow("reverse sorted") << "3" << QStringList{"3", "2", "1"} << logOf({{1, 2, 3}});
    QTest::newRow("negative values") << "3" << QStringList{"0", "-40", "59"} << logOf({{-40, 0, 59}});
    QTest::newRow("extremes") << "2" << QStringList{"2147483647", "-2147483648"} << logOf({{-2147483647 - 1, 2147483647}});
}
// clang-format on

void TestSorting::binaryInsertionLog()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(QString, log);

    Controls controls(count, cells);
    RunBinaryInsertion(controls);
    QCOMPARE(controls.log.text(), log);
    QCOMPARE(controls.shownCells(), cells);
}

// Random rows of several sizes: the last pass line of direct exchange and the
// line of binary insertion must both be the sorted input, no value lost or doubled.
void TestSorting::sortsAgreeWithSortedCopy()
{
    // Direct exchange logs n - 1 pass lines, an empty line and the notice, so splitting on '\r'
    // gives n + 1 pieces and piece n - 2 is the last pass; n = 2 gives 3 pieces.
    for (int n : {2, 3, 10, 101, 500}) {
        const QStringList cells = randomCells(m_random, n);
        const QString expected = line(sortedValuesOf(cells));

        Controls direct(QString::number(n), cells);
        RunDirectExchange(direct);
        const QStringList directLines = direct.log.text().split(QLatin1Char('\r'));
        QCOMPARE(directLines.size(), n - 1 + 2);
        QCOMPARE(directLines.at(n - 2) + QLatin1Char('\r'), expected);
        // Each pass line is a reordering of the same values, so it has the same length as the
        // sorted line without its '\r'.
        for (const QString &passLine : directLines.mid(0, n - 1))
            QCOMPARE(passLine.size() + 1, expected.size());

        Controls binary(QString::number(n), cells);
        RunBinaryInsertion(binary);
        QCOMPARE(binary.log.text(), expected + QLatin1Char('\r') + kNotice);
        QCOMPARE(binary.shownCells(), cells);
    }
}

void TestSorting::binaryInsertionKeepsEqualValuesInOrder()
{
    // Keys repeat (2 four times, 5 and 8 twice) and each entry carries a tag from its place, so a
    // wrong order among equal keys shows up as a tag mismatch.
    const QList<qint32> keys{5, 2, 8, 2, 5, 2, -1, 8, 2};
    TTaggedSlots items = TaggedByPlace(keys);

    // The stable sort of the tagged entries gives the order binary insertion must reproduce, tags
    // included.
    std::vector<TTagged> expected = items.entries;
    std::stable_sort(expected.begin(), expected.end());

    BinaryInsertionSortSlots(items, qint32(keys.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(items.entries[i].key, expected[i].key);
        QCOMPARE(items.entries[i].tag, expected[i].tag);
    }
}

void TestSorting::loadFailures_data()
{
    // message is the text of the ECommandError thrown; colsAfter is the row's column count after
    // the failure.
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("colsAfter");

    const QStringList two{"4", "9"};
    QTest::newRow("empty count") << "" << two << "'' is not a valid integer value" << 2;
    QTest::newRow("letter count") << "5a" << two << "'5a' is not a valid integer value" << 2;
    // Above 5000 the count is refused, and the largest int hits the same limit.
    QTest::newRow("count above limit") << "5001" << two << "количество элементов не должно превышать 5000" << 2;
    QTest::newRow("count max int") << "2147483647" << two << "количество элементов не должно превышать 5000" << 2;
    // The row is widened to five columns before the cells are read, so the third cell is empty and
    // the error names ''.
    QTest::newRow("unwritten cells") << "5" << two << "'' is not a valid integer value" << 5;
    QTest::newRow("blank cell") << "2" << QStringList{"1", " "} << "' ' is not a valid integer value" << 2;
    // Only the first bad cell, "2.5", is reported, not "x" after it.
    QTest::newRow("decimal cell") << "3" << QStringList{"1", "2.5", "x"} << "'2.5' is not a valid integer value" << 3;
    // A trailing space is refused, though the hex row shows leading spaces are accepted.
    QTest::newRow("trailing space cell") << "1" << QStringList{"3 ", "1"} << "'3 ' is not a valid integer value" << 1;
}

// A bad count changes nothing; a bad cell leaves the row resized; neither
// touches the log or any cell.
void TestSorting::loadFailures()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    QFETCH(int, colsAfter);

    using Command = void (*)(TFormControls &);
    // Each command gets fresh controls, so the second one does not see what the first left.
    for (Command command : {Command(&RunDirectExchange), Command(&RunBinaryInsertion)}) {
        Controls controls(count, cells);
        try {
            command(controls);
            QFAIL("the command did not fail");
        } catch (const ECommandError &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(controls.log.text(), QStringLiteral("old log"));
        QCOMPARE(controls.log.summary(), kOldSummary);
        // A bad count keeps the two columns, while a bad cell leaves the row at the new count.
        QCOMPARE(controls.row.colCount(), colsAfter);
        // Cells past the shown columns, as in the trailing-space row where only one is shown, must
        // still read back with their text.
        for (int c = 0; c < cells.size(); ++c)
            QCOMPARE(controls.row.cell(c), cells[c]);
        QCOMPARE(controls.count.text(), count);
    }
}

// The first run hides cells 4 and 5; the second run, with count 5, shows them again with their
// text and sorts all five values.
void TestSorting::shrinkThenGrowShowsHiddenCells()
{
    Controls controls(QStringLiteral("3"), {"4", "9", "1", "7", "2"});
    RunDirectExchange(controls);
    QCOMPARE(controls.row.colCount(), 3);

    controls.count.setText(QStringLiteral("5"));
    RunBinaryInsertion(controls);
    QCOMPARE(controls.shownCells(), (QStringList{"4", "9", "1", "7", "2"}));
    QCOMPARE(controls.log.text(), logOf({{1, 2, 4, 7, 9}}));
}

// clang-format off
void TestSorting::costSentence_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("sentence");

    // Three values always cost 3 comparisons, 3·2/2, and two exchanges, one per pass, even when
    // already sorted.
    QTest::newRow("direct 3 1 2") << true << QStringList{"3", "1", "2"} << "Сравнений: 3, обменов: 2.";
    QTest::newRow("direct one value") << true << QStringList{"7"} << "Сравнений: 0, обменов: 0.";
    QTest::newRow("direct sorted exchanges anyway") << true << QStringList{"1", "2", "3"} << "Сравнений: 3, обменов: 2.";
    // Moves equal the inversions of 5 2 8 2, three pairs; the comparisons, 4, lie in the 4..5
    // range that floorLog2 and ceilLog2 give for places 2, 3 and 4.
    QTest::newRow("binary 5 2 8 2") << false << QStringList{"5", "2", "8", "2"} << "Сравнений: 4, сдвигов: 3.";
    QTest::newRow("binary one value") << false << QStringList{"7"} << "Сравнений: 0, сдвигов: 0.";
    QTest::newRow("binary reverse sorted") << false << QStringList{"3", "2", "1"} << "Сравнений: 3, сдвигов: 3.";
    // A sorted row moves nothing and makes the fewest comparisons, 1 + 1.
    QTest::newRow("binary sorted moves nothing") << false << QStringList{"1", "2", "3"} << "Сравнений: 2, сдвигов: 0.";
}
// clang-format on

// The cost of the run just made becomes the log's summary.
void TestSorting::costSentence()
{
    QFETCH(bool, direct);
    QFETCH(QStringList, cells);
    QFETCH(QString, sentence);

    Controls controls(QString::number(cells.size()), cells);
    if (direct)
        RunDirectExchange(controls);
    else
        RunBinaryInsertion(controls);
    // The cost sentence replaces the old summary.
    QCOMPARE(controls.log.summary(), sentence);
}

// Direct exchange always compares n(n-1)/2 times and exchanges once a pass;
// binary insertion moves a value once for every pair out of order, and its
// search makes between floor and ceil of log2(i) comparisons for slot i.
void TestSorting::costsOfRandomRows()
{
    // n = 0 is included: both expected costs are then zero, and max keeps the exchange count from
    // going to -1.
    for (int n : {0, 2, 17, 100, 640}) {
        const QStringList cells = randomCells(m_random, n);
        // Values go into slots 1..n, so slot 0 is not used; copy keeps the unsorted values for
        // binary insertion.
        TItemArray items(n);
        for (int i = 1; i <= n; ++i)
            items[i] = cells[i - 1].toInt();
        TItemArray copy = items;

        TLogCaption log;
        // Direct exchange writes its passes through the sink into a log begun with the unsorted
        // values; for n = 17 it must make 136 comparisons and 16 exchanges.
        log.startPasses(items.values());
        TPassLog sink(log);
        const TDirectExchangeCost direct = DirectExchangeSort(items, n, sink);
        QCOMPARE(direct.comparisons, qint64(n) * (n - 1) / 2);
        QCOMPARE(direct.exchanges, qint64(std::max(n - 1, 0)));

        const TBinaryInsertionCost binary = BinaryInsertionSort(copy, n);
        QCOMPARE(binary.moves, inversions(cells));
        qint64 fewest = 0, most = 0;
        // Inserting the i-th value gives it i places to go among the sorted ones before it, so its
        // search costs from floorLog2(i) to ceilLog2(i) comparisons.
        for (int i = 2; i <= n; ++i) {
            fewest += floorLog2(i);
            most += ceilLog2(i);
        }
        QVERIFY2(binary.comparisons >= fewest && binary.comparisons <= most, qPrintable(QString::number(n)));
    }
}

// clang-format off
void TestSorting::passMarks_data()
{
    QTest::addColumn<QStringList>("cells");
    // Five ints per pass line, so line k starts at index 5k in the list.
    QTest::addColumn<QList<int>>("expected"); // per line: boldLength, then start and length of two spans

    // Line " 1 3 2": bold " 1" (2 characters), underlined "1" at 1 and "3" at 3; line " 1 2 3":
    // bold " 1 2" (4), underlined "2" at 3 and "3" at 5.
    QTest::newRow("example 3 1 2") << QStringList{"3", "1", "2"} << QList<int>{2, 1, 1, 3, 1, /**/ 4, 3, 1, 5, 1};
    QTest::newRow("exchanged with itself") << QStringList{"-40", "59", "0"}
                                           << QList<int>{4, 1, 3, 0, 0, /**/ 6, 5, 1, 7, 2};
    QTest::newRow("first of equal smallest") << QStringList{"2", "1", "1"} << QList<int>{2, 1, 1, 3, 1, /**/ 4, 3, 1, 5, 1};
}
// clang-format on

// The marks of each pass line: the settled front in bold, the two exchanged
// values underlined, at the places the line has them; the text unchanged.
void TestSorting::passMarks()
{
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, expected);

    Controls controls(QString::number(cells.size()), cells);
    RunDirectExchange(controls);
    // One pass line for each of the n - 1 passes.
    QCOMPARE(controls.log.passLineCount(), cells.size() - 1);

    for (qsizetype line = 0; line < controls.log.passLineCount(); ++line) {
        const std::optional<TLineMarks> marks = controls.log.lineMarks(line);
        QVERIFY(marks);
        const TLineMarks &m = *marks;
        const int *want = expected.constData() + 5 * line;
        QCOMPARE(m.boldLength, want[0]);
        QCOMPARE(m.underlined[0].start, want[1]);
        QCOMPARE(m.underlined[0].length, want[2]);
        QCOMPARE(m.underlined[1].start, want[3]);
        QCOMPARE(m.underlined[1].length, want[4]);
    }
    // The empty line and the notice carry nothing, and neither does binary
    // insertion's line.
    QVERIFY(!controls.log.lineMarks(controls.log.passLineCount()));
    // Index lineCount() - 1 is the notice.
    QVERIFY(!controls.log.lineMarks(controls.log.lineCount() - 1));

    Controls binary(QString::number(cells.size()), cells);
    RunBinaryInsertion(binary);
    // Every line of binary insertion's log, the empty line and the notice included, has no marks.
    for (qsizetype line = 0; line < binary.log.lineCount(); ++line)
        QVERIFY(!binary.log.lineMarks(line));
}

// On random rows the marks are checked against the text alone: the bold
// front holds exactly `pass` whole values, the first underlined value is the
// last of them and the smallest of its line's tail, and the second one is a
// whole value behind the front.
void TestSorting::passMarksOfRandomRows()
{
    for (int n : {2, 9, 150}) {
        Controls controls(QString::number(n), randomCells(m_random, n));
        RunDirectExchange(controls);
        const QString log = controls.log.text();
        QCOMPARE(controls.log.passLineCount(), n - 1);

        for (int pass = 1; pass < n; ++pass) {
            // Pass p is line p - 1; value() fails the test by throwing if that line has no marks.
            const TLineMarks m = controls.log.lineMarks(pass - 1).value();
            const qsizetype lineStart = controls.log.lineStart(pass - 1);
            const qsizetype end = log.indexOf(QLatin1Char('\r'), lineStart);
            // The line's own text without its '\r', split into its values.
            const QStringList values = log.mid(lineStart, end - lineStart).split(u' ', Qt::SkipEmptyParts);
            const QString front = log.mid(lineStart, m.boldLength);
            QCOMPARE(front.split(u' ', Qt::SkipEmptyParts), values.mid(0, pass));

            const QString first = spanText(log, lineStart, m.underlined[0]);
            QCOMPARE(first, values.at(pass - 1));
            for (const QString &v : values.mid(pass))
                QVERIFY(first.toInt() <= v.toInt());
            // The character before the first span is a space, so the span begins at a whole value.
            QCOMPARE(log.at(lineStart + m.underlined[0].start - 1), QLatin1Char(' '));

            const TLineMarks::TSpan &second = m.underlined[1];
            // An empty second span is a value exchanged with itself and is not checked.
            if (second.length > 0) {
                QVERIFY(second.start > m.boldLength);
                QCOMPARE(log.at(lineStart + second.start - 1), QLatin1Char(' '));
                // A space or '\r' after the span shows it ends at a whole value.
                const QChar after = log.at(lineStart + second.start + second.length);
                QVERIFY(after == QLatin1Char(' ') || after == QLatin1Char('\r'));
                QVERIFY(values.mid(pass).contains(spanText(log, lineStart, second)));
            }
        }
    }
}

void TestSorting::recordGivesReferenceText_data()
{
    // Rows come from a fixed seed, not from m_random, so the data rows are the same on every run.
    QTest::addColumn<QList<qint32>>("row");

    QRandomGenerator generator(20261216);
    // 65 and 129 run past the record's 64-pass checkpoints; 5000 is the largest count a command
    // accepts.
    for (int n : {1, 2, 3, 17, 64, 65, 129, 1000, 5000}) {
        QList<qint32> row;
        for (int i = 0; i < n; ++i)
            row << qint32(generator.bounded(100)) - 40;
        QTest::addRow("random %d", n) << row;
    }
    QList<qint32> wide;
    for (int i = 0; i < 300; ++i)
        wide << qint32(generator.generate());
    QTest::newRow("random 32-bit") << wide;
    QTest::newRow("all smallest") << QList<qint32>(1000, std::numeric_limits<qint32>::min());
    QTest::newRow("all largest") << QList<qint32>(1000, std::numeric_limits<qint32>::max());
    QList<qint32> extremes;
    for (int i = 0; i < 1000; ++i)
        extremes << (i % 3 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max());
    QTest::newRow("smallest and largest") << extremes;
    QTest::newRow("all equal") << QList<qint32>(500, 7);
    QList<qint32> sorted;
    for (int i = 0; i < 500; ++i)
        sorted << i - 250;
    QTest::newRow("already sorted") << sorted;
    QTest::newRow("reversed") << QList<qint32>(sorted.rbegin(), sorted.rend());
}

// The log kept as the record of its passes reads exactly as the text the
// sort used to write: whole, line by line, in ranges, saved, and its marks.
void TestSorting::recordGivesReferenceText()
{
    QFETCH(QList<qint32>, row);
    QStringList cells;
    for (qint32 v : row)
        cells << QString::number(v);
    Controls controls(QString::number(row.size()), cells);
    RunDirectExchange(controls);
    const TLogCaption &log = controls.log;
    // Built from the same values as the cells, so both logs describe one run.
    const TReferenceLog reference = TReferenceLog::directExchange(std::span<const qint32>(row.constData(), row.size()));

    QCOMPARE(log.size(), reference.text.size());
    // The sizes are compared first, then the whole text with QVERIFY.
    QVERIFY(log.text() == reference.text);

    QCOMPARE(log.passLineCount(), qsizetype(reference.marks.size()));
    for (qsizetype line = 0; line < log.passLineCount(); ++line) {
        const TReferenceLog::TMarkedLine &want = reference.marks[std::size_t(line)];
        QCOMPARE(log.lineStart(line), want.lineStart);
        QCOMPARE(log.lineAt(want.lineStart), line);
        QVERIFY(log.lineMarks(line) == want.marks);
    }
    // Splitting on LineBreak yields every line, the empty line and the notice among them.
    const QStringList lines = reference.text.split(TLogCaption::LineBreak);
    QCOMPARE(log.lineCount(), lines.size());
    // Samples the first line, a middle one, the empty line and the notice.
    for (qsizetype line : {qsizetype(0), log.lineCount() / 2, log.lineCount() - 2, log.lineCount() - 1})
        QCOMPARE(log.line(line), lines.at(line));

    // Each start is the one before plus that line's length plus one for its break; the last entry,
    // past the notice, is size() + 1.
    std::vector<qsizetype> lineStarts{0};
    for (const QString &text : lines)
        lineStarts.push_back(lineStarts.back() + text.size() + 1);
    QRandomGenerator generator(quint32(row.size()));
    for (int i = 0; i < 50; ++i) {
        // Positions range over 0..size() inclusive, and lengths over 0 up to the remaining text,
        // capped at 40,000 characters.
        const auto position = qsizetype(generator.bounded(quint64(log.size()) + 1));
        const auto length =
            qsizetype(generator.bounded(quint64(std::min<qsizetype>(log.size() - position, 40000)) + 1));
        QVERIFY2(log.mid(position, length) == reference.text.mid(position, length),
                 qPrintable(QStringLiteral("at %1, %2 characters").arg(position).arg(length)));
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
        QCOMPARE(log.lineAt(position), qsizetype(after - lineStarts.begin()) - 1);
    }

    QByteArray saved;
    // The callback returns true to keep the writing going; the pieces joined must equal the
    // reference text with '\n' breaks, in UTF-8.
    QVERIFY(log.writeLines('\n', [&saved](const QByteArray &bytes) {
        saved += bytes;
        return true;
    }));
    QVERIFY(saved == QString(reference.text).replace(TLogCaption::LineBreak, QLatin1Char('\n')).toUtf8());
}

void TestSorting::recordTakesPassesBack_data()
{
    QTest::addColumn<bool>("insertions");
    QTest::addColumn<int>("n");
    // 300 values stay within the record's checkpoints every 64 passes.
    QTest::newRow("exchanges") << false << 300;
    QTest::newRow("insertions") << true << 300;
    // Past 512 values an exchange record keeps an order every n / 8 passes.
    QTest::newRow("exchanges of a long row") << false << 1300;
}

// Passes taken back and others made in their place read as if only those
// had been made, across the checkpoints the record keeps (every 64 passes,
// or every n / 8 for exchanges of a longer row), and are written so. A copy
// made before (as the log view keeps one) reads as it did, whatever the
// record does afterwards.
void TestSorting::recordTakesPassesBack()
{
    // Values are -500..499.
    QFETCH(bool, insertions);
    QFETCH(int, n);
    std::vector<qint32> row;
    for (int i = 0; i < n; ++i)
        row.push_back(qint32(m_random.bounded(1000)) - 500);
    // A slot pass p may record: an exchange with a slot from p on, an
    // insertion into slots 1..p + 1.
    const auto slotFor = [&](qint32 pass) {
        // For pass 1 of 300 an exchange slot is 1..300, since bounded(n - pass + 1) gives 0..n -
        // pass; an insertion slot is 1..pass + 1.
        return insertions ? qint32(m_random.bounded(pass + 1)) + 1 : pass + qint32(m_random.bounded(n - pass + 1));
    };
    const auto start = [&](TLogCaption &log) {
        if (insertions)
            log.startInsertions(row);
        else
            log.startPasses(row);
    };

    // walked records every pass and then takes some back; fresh records only the passes walked
    // keeps, so the two must end up alike.
    TLogCaption walked;
    TLogCaption fresh;
    start(walked);
    start(fresh);
    for (qint32 pass = 1; pass < n; ++pass)
        walked.addPass(slotFor(pass));
    // The copy is made before any pass is taken back and must keep its text afterwards.
    const TLogCaption copy = walked;
    const QString copiedText = copy.text();
    const qint32 kept = 50;
    // Takes back passes n - 1 down to 51, leaving the first 50.
    for (qint32 pass = n - 1; pass > kept; --pass)
        walked.removeLastPass();
    // fresh replays the slots walked still holds for passes 1..50.
    for (qint32 pass = 1; pass <= kept; ++pass)
        fresh.addPass(walked.passes().passSlot(pass));
    // Both get the same new slots for the remaining passes.
    for (qint32 pass = kept + 1; pass < n; ++pass) {
        const qint32 slot = slotFor(pass);
        walked.addPass(slot);
        fresh.addPass(slot);
    }
    QVERIFY(walked.text() == fresh.text());
    QVERIFY(walked.text() != copiedText);
    QVERIFY(copy.text() == copiedText);
    for (qsizetype line = 0; line < walked.passLineCount(); ++line)
        QVERIFY2(walked.lineMarks(line) == fresh.lineMarks(line), qPrintable(QString::number(line)));
    // Its lines written one after another, each made from the one before,
    // are the text too.
    QByteArray written;
    // Written line by line, each line made from the one before, the output must still match the
    // whole text with '\n' breaks.
    QVERIFY(walked.writeLines('\n', [&written](const QByteArray &bytes) {
        written += bytes;
        return true;
    }));
    QVERIFY(written == walked.text().replace(TLogCaption::LineBreak, QLatin1Char('\n')).toUtf8());
}

// Runs the tests under a QCoreApplication; the controls here need no window.
QTEST_GUILESS_MAIN(TestSorting)
#include "tst_sorting.moc"
