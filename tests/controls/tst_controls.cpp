/*
 * Checks the one-row grid model TGridRow, the staleness check of the log in TFormControls, and the
 * counted Russian word forms used in status sentences. Each slot builds its own row or controls,
 * so no test shares state with another. Data-driven slots pair a _data function that fills QTest
 * rows with a test that fetches them by column name. A smaller column count hides cells instead of
 * dropping them, and many checks widen the row again to see the texts come back. Signal spies are
 * attached after setup, so they count only the step under test.
 */
#include "controls/commandnews.h"
#include "controls/controls.h"
#include "platform/intconv.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// QTest runs each test slot after the _data slot of the same name that feeds it.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void colCountNeverBelowOne_data();
    void colCountNeverBelowOne();
    void hiddenCellsReturn();
    void unwrittenCellIsEmpty();
    void leadingCellsNotifyOnce();
    void cellValueFollowsText_data();
    void cellValueFollowsText();
    void leadingValuesWriteTheirTexts();
    void unchangedCellTellsNothing();
    void modelContract();
    void logOutOfDate_data();
    void logOutOfDate();
    void countedWords_data();
    void countedWords();
    void newsAgreesWithCount();
};

namespace {

// What happens to the controls after the sort.
enum class TAfterSort {
    Nothing,
    CountRewritten,
    // The count is set again to a new QString with equal text, which must not count as a change.
    CountSameText,
    ColumnShown,
    // The column is shown, then hidden back to the column count the sort saw.
    ColumnShownAndHidden,
    CellChanged,
    CellSameText,
    // Column 3 is written while the column count is 3, so the cell is hidden.
    HiddenCellWritten,
    LogCleared,
};

} // namespace

// Lets TAfterSort travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(TAfterSort)

void TestControls::colCountNeverBelowOne_data()
{
    QTest::addColumn<qint32>("requested");
    QTest::addColumn<int>("shown");

    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -3 << 1;
    // Written as -2147483647 - 1 because 2147483648 alone is not an int literal; it is clamped to
    // one like any other value below one.
    QTest::newRow("smallest") << qint32(-2147483647 - 1) << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("five") << 5 << 5;
}

void TestControls::colCountNeverBelowOne()
{
    QFETCH(qint32, requested);
    QFETCH(int, shown);

    TGridRow row;
    row.setColCount(requested);
    QCOMPARE(row.colCount(), shown);
    // colCount and the model's columnCount must agree, and the model always has a single row.
    QCOMPARE(row.columnCount(), shown);
    QCOMPARE(row.rowCount(), 1);
}

void TestControls::hiddenCellsReturn()
{
    TGridRow row;
    row.setColCount(5);
    const QStringList values{"4", "9", "1", "7", "2"};
    for (int c = 0; c < values.size(); ++c)
        row.setCell(c, values[c]);

    // Shrinking to three hides columns 3 and 4 from the model but keeps their texts.
    row.setColCount(3);
    QCOMPARE(row.colCount(), 3);
    QVERIFY(!row.index(0, 3).isValid());

    // Widening again brings back the kept texts "7" and "2" unchanged.
    row.setColCount(5);
    QCOMPARE(row.data(row.index(0, 3)).toString(), QStringLiteral("7"));
    QCOMPARE(row.data(row.index(0, 4)).toString(), QStringLiteral("2"));
}

void TestControls::unwrittenCellIsEmpty()
{
    TGridRow row;
    row.setColCount(4);
    row.setCell(0, QStringLiteral("1"));
    QCOMPARE(row.cell(3), QString());
    // Reading far past any written or shown column gives an empty string.
    QCOMPARE(row.cell(1000), QString());
    QCOMPARE(row.data(row.index(0, 2)).toString(), QString());
}

void TestControls::leadingCellsNotifyOnce()
{
    TGridRow row;
    row.setColCount(3);
    // The spy is attached after setColCount, so only the leading-cells write is counted.
    QSignalSpy changed(&row, &QAbstractItemModel::dataChanged);
    row.setLeadingCells({"a", "b", "c"});
    // One signal from column 0 to column 2 covers all three cells.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().column(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().column(), 2);
    QCOMPARE(row.cell(2), QStringLiteral("c"));
}

// The texts the sorts may meet, each written by every way a cell is written.
void TestControls::cellValueFollowsText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << "42";
    QTest::newRow("negative") << "-7";
    QTest::newRow("smallest") << "-2147483648";
    QTest::newRow("one past the largest") << "2147483648";
    QTest::newRow("leading spaces and sign") << "  +12";
    QTest::newRow("hexadecimal") << "$7F";
    QTest::newRow("trailing space") << "3 ";
    QTest::newRow("blank") << " ";
    QTest::newRow("empty") << "";
    QTest::newRow("letter") << "x";
}

// The value a sort reads from a cell is what its text converts to, however
// the text came there, and goes on being that while it is hidden.
void TestControls::cellValueFollowsText()
{
    QFETCH(QString, text);
    // The expected value is whatever TryStrToInt makes of the text, so the test checks agreement
    // rather than any one number.
    const std::optional<qint32> expected = TryStrToInt(text);

    TGridRow row;
    row.setColCount(4);
    // Values 5 to 8 are set first so that later text writes must replace them; column 3 is never
    // rewritten and keeps 8.
    row.setLeadingValues(std::vector<qint32>{5, 6, 7, 8});
    row.setLeadingCells({QStringLiteral("1"), QStringLiteral("2"), text});
    row.setCell(0, text);
    QVERIFY(row.setData(row.index(0, 1), text));
    // Column 9 lies past the column count of four, so it is written while hidden.
    row.setCell(9, text);
    for (int column : {0, 1, 2, 9})
        QCOMPARE(row.cellValue(column), expected);
    QCOMPARE(row.cellValue(3), std::optional<qint32>(8));
    // Column 5 was never written, so it has no value.
    QCOMPARE(row.cellValue(5), std::nullopt);

    // Shrinking to one column and widening back must keep column 2's value along with its text.
    row.setColCount(1);
    row.setColCount(4);
    QCOMPARE(row.cellValue(2), expected);
}

void TestControls::leadingValuesWriteTheirTexts()
{
    TGridRow row;
    row.setColCount(4);
    row.setLeadingCells({"x", "y", "z", "9"});
    QSignalSpy changed(&row, &QAbstractItemModel::dataChanged);
    const std::vector<qint32> values{-2147483647 - 1, 0, 2147483647};
    row.setLeadingValues(values);
    QCOMPARE(changed.count(), 1);
    // Only three values are given, so column 3 keeps its earlier text "9".
    QCOMPARE(row.cells().mid(0, 4), (QStringList{"-2147483648", "0", "2147483647", "9"}));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(row.cellValue(c), std::optional<qint32>(values[std::size_t(c)]));
    QCOMPARE(row.cellValue(3), std::optional<qint32>(9));
}

// Every command first commits the open editor, mostly with the text its cell
// holds: that tells the views nothing, which would repaint the cell each time.
void TestControls::unchangedCellTellsNothing()
{
    TGridRow row;
    row.setColCount(3);
    // One text is not a number and one is empty, so sameness is judged by text, not by value.
    row.setLeadingCells({"5", "x", ""});
    QSignalSpy changed(&row, &QAbstractItemModel::dataChanged);
    for (int c = 0; c < 3; ++c)
        QVERIFY(row.setData(row.index(0, c), row.cell(c)));
    QCOMPARE(changed.count(), 0);
    QVERIFY(row.setData(row.index(0, 1), QStringLiteral("7")));
    QCOMPARE(changed.count(), 1);
    // The single signal names exactly the edited cell.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), row.index(0, 1));
    QCOMPARE(row.cellValue(1), std::optional<qint32>(7));
}

// Qt's own checker validates every signal and index the views will rely on.
void TestControls::modelContract()
{
    TGridRow row;
    // The tester is attached before any change, so it watches every signal from the first column
    // change on.
    QAbstractItemModelTester tester(&row, QAbstractItemModelTester::FailureReportingMode::QtTest);
    row.setColCount(6);
    row.setLeadingCells({"1", "2", "3", "4", "5", "6"});
    row.setColCount(2);
    QVERIFY(row.setData(row.index(0, 1), QStringLiteral("x")));
    // Column 5 is hidden at a column count of two, so setData refuses it.
    QVERIFY(!row.setData(row.index(0, 5), QStringLiteral("y")));
    // Zero is clamped to one, and the hidden texts still survive, as the checks on columns 1 and 5
    // show.
    row.setColCount(0);
    row.setColCount(6);
    QCOMPARE(row.cell(1), QStringLiteral("x"));
    QCOMPARE(row.cell(5), QStringLiteral("6"));
}

// clang-format off
void TestControls::logOutOfDate_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<TAfterSort>("after");
    QTest::addColumn<bool>("outOfDate");

    QTest::newRow("nothing") << "3" << TAfterSort::Nothing << false;
    QTest::newRow("count rewritten") << "3" << TAfterSort::CountRewritten << true;
    QTest::newRow("count given its own text") << "3" << TAfterSort::CountSameText << false;
    QTest::newRow("hidden column shown") << "3" << TAfterSort::ColumnShown << true;
    QTest::newRow("column shown and hidden") << "3" << TAfterSort::ColumnShownAndHidden << false;
    QTest::newRow("cell changed") << "3" << TAfterSort::CellChanged << true;
    QTest::newRow("cell given its own text") << "3" << TAfterSort::CellSameText << false;
    QTest::newRow("hidden cell written") << "3" << TAfterSort::HiddenCellWritten << false;
    QTest::newRow("log cleared, cell changed") << "3" << TAfterSort::LogCleared << false;
    // A count of two zeros reads no cell; the one shown is no part of the log.
    QTest::newRow("no cell read, cell changed") << "00" << TAfterSort::CellChanged << false;
    QTest::newRow("no cell read, count rewritten") << "00" << TAfterSort::CountRewritten << true;
}
// clang-format on

// The log is out of date exactly while the count, the column count or a cell
// the last sort read holds something else than it did then.
void TestControls::logOutOfDate()
{
    QFETCH(QString, count);
    QFETCH(TAfterSort, after);
    QFETCH(bool, outOfDate);

    TFormControls controls;
    controls.row.setColCount(4);
    controls.row.setLeadingCells({"3", "1", "2", "9"});
    controls.log.setText(QStringLiteral("a log that came before any sort"));
    // A log with no sort behind it is never out of date.
    QVERIFY(!controls.logOutOfDate());

    // A count of "3" makes the sort read three cells; "00" reads none.
    const qint32 read = count == QLatin1String("3") ? 3 : 0;
    controls.count.setText(count);
    // The row never shows fewer than one column, so with "00" one cell is shown but not read.
    controls.row.setColCount(std::max(read, 1));
    // The log is set only after take, as it would be after a real sort.
    controls.sorted.take(controls.count, controls.row, read);
    controls.log.setText(QStringLiteral("the sort's log"));
    QVERIFY(!controls.logOutOfDate());

    switch (after) {
    case TAfterSort::Nothing:
        break;
    case TAfterSort::CountRewritten:
        // A leading space makes a different text from the same digits.
        controls.count.setText(QStringLiteral(" ") + count);
        break;
    case TAfterSort::CountSameText:
        // QString(count) gives a separate string with equal text.
        controls.count.setText(QString(count));
        break;
    case TAfterSort::ColumnShown:
        controls.row.setColCount(4);
        break;
    case TAfterSort::ColumnShownAndHidden:
        controls.row.setColCount(4);
        controls.row.setColCount(3);
        break;
    case TAfterSort::CellChanged:
        controls.row.setCell(0, QStringLiteral("4"));
        break;
    case TAfterSort::CellSameText:
        controls.row.setCell(1, QStringLiteral("1"));
        break;
    case TAfterSort::HiddenCellWritten:
        // Column 3 is hidden at a column count of three, so the sort never read it.
        controls.row.setCell(3, QStringLiteral("8"));
        break;
    case TAfterSort::LogCleared:
        // After clearLog there is no log left to be out of date, so the later cell change does not
        // count.
        controls.clearLog();
        controls.row.setCell(0, QStringLiteral("4"));
        break;
    }
    QCOMPARE(controls.logOutOfDate(), outOfDate);
}

void TestControls::countedWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("words");

    // Counts ending in 1, except those ending in 11, take the first form, and so does -1.
    for (int count : {1, 21, 101, 1001, -1})
        QTest::addRow("%d", count) << count << QStringLiteral("%1 проход").arg(count);
    // Counts ending in 2 to 4, except those ending in 12 to 14, take the second form.
    for (int count : {2, 3, 4, 22, 34, 102})
        QTest::addRow("%d", count) << count << QStringLiteral("%1 прохода").arg(count);
    // Zero, 5 to 20, and the teens in any hundred take the third form.
    for (int count : {0, 5, 9, 10, 11, 12, 13, 14, 15, 19, 20, 25, 100, 111, 112, 114, 5000})
        QTest::addRow("%d", count) << count << QStringLiteral("%1 проходов").arg(count);
}

void TestControls::countedWords()
{
    QFETCH(int, count);
    QFETCH(QString, words);
    QCOMPARE(CountedWords(count, QStringLiteral("проход"), QStringLiteral("прохода"), QStringLiteral("проходов")),
             words);
}

// Each sentence takes the form of its words that the count asks for; a
// count below one fills no value.
void TestControls::newsAgreesWithCount()
{
    QCOMPARE(RandomRowNews(1), QStringLiteral("Ряд: 1 случайное значение."));
    QCOMPARE(RandomRowNews(3), QStringLiteral("Ряд: 3 случайных значения."));
    // A negative count is reported as zero values filled.
    QCOMPARE(RandomRowNews(-3), QStringLiteral("Ряд: 0 случайных значений."));
    QCOMPARE(EmptyRowNews(2), QStringLiteral("Ряд: 2 пустые ячейки для ввода."));
    QCOMPARE(EmptyRowNews(11), QStringLiteral("Ряд: 11 пустых ячеек для ввода."));
    QCOMPARE(FileRowNews(21), QStringLiteral("Из файла: 21 значение."));
    // The pass count comes before the given cost sentence, joined by a space.
    QCOMPARE(DirectExchangeNews(0, QStringLiteral("Сравнений: 0, обменов: 0.")),
             QStringLiteral("Отсортировано прямым обменом: 0 проходов. Сравнений: 0, обменов: 0."));
    QCOMPARE(BinaryInsertionNews(4, QStringLiteral("Сравнений: 5, сдвигов: 3.")),
             QStringLiteral("Отсортировано двоичным включением: 4 шага. Сравнений: 5, сдвигов: 3."));
}

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestControls)
#include "tst_controls.moc"
