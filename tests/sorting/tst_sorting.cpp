#include "platform/errors.h"
#include "sorting/sorts.h"
#include "support/testcontrols.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

const QString kNotice = QStringLiteral("Массив отсортирован.");

// One log line as the log writes it: " v1 v2 ...\r".
QString line(const std::vector<qint32> &values)
{
    QString text;
    for (qint32 v : values)
        text += QLatin1Char(' ') + QString::number(v);
    return text + QLatin1Char('\r');
}

QString logOf(const std::vector<std::vector<qint32>> &lines)
{
    QString text;
    for (const auto &l : lines)
        text += line(l);
    return text + QLatin1Char('\r') + kNotice;
}

// The three controls of the window, filled as a user would leave them.
struct Controls : TTestControls
{
    Controls(const QString &countText, const QStringList &cells) { fill(countText, cells, QStringLiteral("old log")); }
};

QStringList randomCells(int n)
{
    QStringList cells;
    for (int i = 0; i < n; ++i)
        cells << QString::number(QRandomGenerator::global()->bounded(100) - 40);
    return cells;
}

std::vector<qint32> sortedValuesOf(const QStringList &cells)
{
    std::vector<qint32> values;
    for (const QString &c : cells)
        values.push_back(c.trimmed().toInt());
    std::sort(values.begin(), values.end());
    return values;
}

// A value that compares by key only, so the order of equal keys shows.
struct Tagged
{
    qint32 key = 0;
    int tag = 0;
    bool operator<(const Tagged &other) const { return key < other.key; }
};

struct TaggedSlots
{
    std::vector<Tagged> entries;
    Tagged &operator[](qint32 i) { return entries[std::size_t(i - 1)]; }
};

} // namespace

class TestSorting : public QObject
{
    Q_OBJECT

private slots:
    void directExchangeLog_data();
    void directExchangeLog();
    void binaryInsertionLog_data();
    void binaryInsertionLog();
    void sortsAgreeWithSortedCopy();
    void binaryInsertionKeepsEqualValuesInOrder();
    void loadFailures_data();
    void loadFailures();
    void shrinkThenGrowShowsHiddenCells();
};

void TestSorting::directExchangeLog_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("cols");

    QTest::newRow("example 3 1 2") << "3" << QStringList{"3", "1", "2"} << logOf({{1, 3, 2}, {1, 2, 3}}) << 3;
    QTest::newRow("one element") << "1" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("count zero") << "0" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("count negative") << "-3" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("count smallest") << "-2147483648" << QStringList{"7"} << logOf({}) << 1;
    QTest::newRow("already sorted") << "2" << QStringList{"1", "2"} << logOf({{1, 2}}) << 2;
    QTest::newRow("equal values first minimum") << "3" << QStringList{"2", "1", "1"} << logOf({{1, 2, 1}, {1, 1, 2}}) << 3;
    QTest::newRow("negative values") << "3" << QStringList{"-40", "59", "0"} << logOf({{-40, 59, 0}, {-40, 0, 59}}) << 3;
    QTest::newRow("extremes") << "3" << QStringList{"2147483647", "-2147483648", "0"}
                              << logOf({{-2147483647 - 1, 2147483647, 0}, {-2147483647 - 1, 0, 2147483647}}) << 3;
    QTest::newRow("hex and spaces") << "$3" << QStringList{"  $1F", "012", "-$1"} << logOf({{-1, 12, 31}, {-1, 12, 31}}) << 3;
    QTest::newRow("count below columns") << "3" << QStringList{"4", "9", "1", "7", "2"} << logOf({{1, 9, 4}, {1, 4, 9}}) << 3;
}

void TestSorting::directExchangeLog()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(QString, log);
    QFETCH(int, cols);

    Controls controls(count, cells);
    const QStringList expectedRow = cells.mid(0, cols);

    RunDirectExchange(controls);
    QCOMPARE(controls.log.text(), log);
    QVERIFY(!controls.log.text().contains(QLatin1Char('\n')));
    QCOMPARE(controls.shownCells(), expectedRow);
}

void TestSorting::binaryInsertionLog_data()
{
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
    for (int n : {2, 3, 10, 101, 500}) {
        const QStringList cells = randomCells(n);
        const QString expected = line(sortedValuesOf(cells));

        Controls direct(QString::number(n), cells);
        RunDirectExchange(direct);
        const QStringList directLines = direct.log.text().split(QLatin1Char('\r'));
        QCOMPARE(directLines.size(), n - 1 + 2);
        QCOMPARE(directLines.at(n - 2) + QLatin1Char('\r'), expected);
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
    TaggedSlots items;
    const std::vector<qint32> keys{5, 2, 8, 2, 5, 2, -1, 8, 2};
    for (int i = 0; i < int(keys.size()); ++i)
        items.entries.push_back({keys[std::size_t(i)], i});

    std::vector<Tagged> expected = items.entries;
    std::stable_sort(expected.begin(), expected.end());

    BinaryInsertionSortSlots(items, qint32(keys.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(items.entries[i].key, expected[i].key);
        QCOMPARE(items.entries[i].tag, expected[i].tag);
    }
}

void TestSorting::loadFailures_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("colsAfter");

    const QStringList two{"4", "9"};
    QTest::newRow("empty count") << "" << two << "'' is not a valid integer value" << 2;
    QTest::newRow("letter count") << "5a" << two << "'5a' is not a valid integer value" << 2;
    QTest::newRow("count above limit") << "5001" << two << "количество элементов не должно превышать 5000" << 2;
    QTest::newRow("count max int") << "2147483647" << two << "количество элементов не должно превышать 5000" << 2;
    QTest::newRow("unwritten cells") << "5" << two << "'' is not a valid integer value" << 5;
    QTest::newRow("blank cell") << "2" << QStringList{"1", " "} << "' ' is not a valid integer value" << 2;
    QTest::newRow("decimal cell") << "3" << QStringList{"1", "2.5", "x"} << "'2.5' is not a valid integer value" << 3;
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
    for (Command command : {Command(&RunDirectExchange), Command(&RunBinaryInsertion)}) {
        Controls controls(count, cells);
        try {
            command(controls);
            QFAIL("the command did not fail");
        } catch (const ECommandError &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(controls.log.text(), QStringLiteral("old log"));
        QCOMPARE(controls.row.colCount(), colsAfter);
        for (int c = 0; c < cells.size(); ++c)
            QCOMPARE(controls.row.cell(c), cells[c]);
        QCOMPARE(controls.count.text(), count);
    }
}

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

QTEST_GUILESS_MAIN(TestSorting)
#include "tst_sorting.moc"
