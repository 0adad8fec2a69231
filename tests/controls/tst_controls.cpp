#include "controls/controls.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void colCountNeverBelowOne_data();
    void colCountNeverBelowOne();
    void hiddenCellsReturn();
    void unwrittenCellIsEmpty();
    void leadingCellsNotifyOnce();
    void modelContract();
};

void TestControls::colCountNeverBelowOne_data()
{
    QTest::addColumn<qint32>("requested");
    QTest::addColumn<int>("shown");

    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -3 << 1;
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

    row.setColCount(3);
    QCOMPARE(row.colCount(), 3);
    QVERIFY(!row.index(0, 3).isValid());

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
    QCOMPARE(row.cell(1000), QString());
    QCOMPARE(row.data(row.index(0, 2)).toString(), QString());
}

void TestControls::leadingCellsNotifyOnce()
{
    TGridRow row;
    row.setColCount(3);
    QSignalSpy changed(&row, &QAbstractItemModel::dataChanged);
    row.setLeadingCells({"a", "b", "c"});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().column(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().column(), 2);
    QCOMPARE(row.cell(2), QStringLiteral("c"));
}

// Qt's own checker validates every signal and index the views will rely on.
void TestControls::modelContract()
{
    TGridRow row;
    QAbstractItemModelTester tester(&row, QAbstractItemModelTester::FailureReportingMode::QtTest);
    row.setColCount(6);
    row.setLeadingCells({"1", "2", "3", "4", "5", "6"});
    row.setColCount(2);
    QVERIFY(row.setData(row.index(0, 1), QStringLiteral("x")));
    QVERIFY(!row.setData(row.index(0, 5), QStringLiteral("y")));
    row.setColCount(0);
    row.setColCount(6);
    QCOMPARE(row.cell(1), QStringLiteral("x"));
    QCOMPARE(row.cell(5), QStringLiteral("6"));
}

QTEST_GUILESS_MAIN(TestControls)
#include "tst_controls.moc"
