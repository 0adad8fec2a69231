/*
 * Tests the row-filling commands against a Window that joins the test controls with recorders for
 * message boxes and focus calls and a scripted random source. CheckCountText is checked row by row
 * for what it accepts, which message it shows and where it puts focus. FillRowByHand and
 * FillRowRandomly are then driven on shared windows, and the shown cells, log text, recorded
 * messages and random events are compared. ClearWindow is followed by RunDirectExchange to show
 * that the cleared row does not convert.
 */
#include "filling/countcheck.h"
#include "filling/fillcommands.h"
#include "platform/errors.h"
#include "sorting/sorts.h"
#include "support/recorders.h"
#include "support/testcontrols.h"

#include <QTest>

namespace {

const QString kIncorrect = QStringLiteral("введено некорректное значение");
const QString kNoCount = QStringLiteral("задайте количество строк");
const QString kLimit = QStringLiteral("количество элементов не должно превышать 5000");

// The fill commands take the window as their controls, and the three recorders are passed
// alongside it so each test can read back every message, focus call and random event.
struct Window : TTestControls
{
    TRecordingBoxes boxes;
    TRecordingFocus focus;
    TScriptedRandom random;
};

} // namespace

class TestFillCommands : public QObject
{
    Q_OBJECT

private slots:
    void checkCount_data();
    void checkCount();
    void refusedCountChangesNothing();
    void byHandAfterRandomKeepsHiddenTexts();
    void negativeCountKeepsCellAndStillReseeds();
    void randomValuesSpanMinus40To59();
    void realGeneratorStaysInRange();
    void clearingLeavesOneSpace();
};

// clang-format off
void TestFillCommands::checkCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");
    QTest::addColumn<qint32>("count");

    // Only the exact text "0" is refused as zero, with focus and selection. The other zero
    // spellings below ("00", " 0", "-0", "$0") parse to 0 and pass.
    QTest::newRow("single zero") << "0" << kIncorrect << "focus+select" << 0;
    QTest::newRow("empty") << "" << kNoCount << "focus" << 0;
    QTest::newRow("one blank") << " " << kIncorrect << "focus+select" << 0;
    QTest::newRow("letters") << "abc" << kIncorrect << "focus+select" << 0;
    QTest::newRow("number then letter") << "5a" << kIncorrect << "focus+select" << 0;
    QTest::newRow("decimal point") << "1.5" << kIncorrect << "focus+select" << 0;
    QTest::newRow("above limit") << "5001" << kLimit << "focus+select" << 0;
    // 2147483647 still fits in qint32, so it reaches the limit check. One more overflows the parse
    // and gets the incorrect-value message instead.
    QTest::newRow("largest int") << "2147483647" << kLimit << "focus+select" << 0;
    QTest::newRow("beyond int") << "2147483648" << kIncorrect << "focus+select" << 0;
    QTest::newRow("two zeros") << "00" << "" << "" << 0;
    QTest::newRow("blank then zero") << " 0" << "" << "" << 0;
    QTest::newRow("signed zero") << "-0" << "" << "" << 0;
    QTest::newRow("hex zero") << "$0" << "" << "" << 0;
    // Negative counts pass this check; their effect on the row is tested in
    // negativeCountKeepsCellAndStillReseeds.
    QTest::newRow("negative") << "-2" << "" << "" << -2;
    // A leading "$" reads the rest as hex, so "$A" gives 10.
    QTest::newRow("hex ten") << "$A" << "" << "" << 10;
    QTest::newRow("limit") << "5000" << "" << "" << 5000;
}
// clang-format on

void TestFillCommands::checkCount()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(qint32, count);

    Window window;
    window.count.setText(text);
    const std::optional<qint32> n = CheckCountText(window.count, window.boxes, window.focus);
    // An accepted count shows no message box and makes no focus call.
    if (message.isEmpty()) {
        QVERIFY(n.has_value());
        QCOMPARE(*n, count);
        QVERIFY(window.boxes.information.isEmpty());
        QVERIFY(window.focus.calls.isEmpty());
    } else {
        QVERIFY(!n.has_value());
        QCOMPARE(window.boxes.information, QStringList{message});
        QCOMPARE(window.focus.calls, QStringList{focus});
    }
}

void TestFillCommands::refusedCountChangesNothing()
{
    Window window;
    window.row.setColCount(2);
    window.row.setLeadingCells({"1", "2"});
    window.log.setText(QStringLiteral("log"));
    // Four refused texts, each sent to both commands, account for the 8 messages expected below.
    for (const QString &bad : {QStringLiteral("0"), QString(), QStringLiteral("x"), QStringLiteral("9999")}) {
        window.count.setText(bad);
        FillRowByHand(window, window.boxes, window.focus);
        FillRowRandomly(window, window.boxes, window.focus, window.random);
    }
    QCOMPARE(window.shownCells(), (QStringList{"1", "2"}));
    QCOMPARE(window.log.text(), QStringLiteral("log"));
    // A refused count stops the random fill before it even reseeds.
    QVERIFY(window.random.events.isEmpty());
    QCOMPARE(window.boxes.information.size(), 8);
}

void TestFillCommands::byHandAfterRandomKeepsHiddenTexts()
{
    Window window;
    // Each scripted draw becomes draw - 40: 0→-40, 99→59, 40→0, 41→1, 1→-39.
    window.random.script = {0, 99, 40, 41, 1};
    window.count.setText(QStringLiteral("5"));
    FillRowRandomly(window, window.boxes, window.focus, window.random);
    QCOMPARE(window.shownCells(), (QStringList{"-40", "59", "0", "1", "-39"}));

    window.count.setText(QStringLiteral("3"));
    FillRowByHand(window, window.boxes, window.focus);
    // The row shrinks to three columns, all shown blank.
    QCOMPARE(window.shownCells(), (QStringList{"", "", ""}));

    // Widening again shows that cells 3 and 4 kept their texts from the random fill while hidden.
    window.row.setColCount(5);
    QCOMPARE(window.row.cell(3), QStringLiteral("1"));
    QCOMPARE(window.row.cell(4), QStringLiteral("-39"));
}

void TestFillCommands::negativeCountKeepsCellAndStillReseeds()
{
    Window window;
    window.row.setColCount(3);
    window.row.setLeadingCells({"8", "9", "10"});
    window.count.setText(QStringLiteral("-2"));

    FillRowByHand(window, window.boxes, window.focus);
    // A count of -2 leaves a single column whose first cell keeps its text.
    QCOMPARE(window.shownCells(), QStringList{"8"});

    FillRowRandomly(window, window.boxes, window.focus, window.random);
    QCOMPARE(window.shownCells(), QStringList{"8"});
    // The reseed happens even though no cell is drawn.
    QCOMPARE(window.random.events, QStringList{"reseed"});
}

// The generator is reseeded once, before the first draw, and each cell is
// one draw from 0..99 shifted by -40.
void TestFillCommands::randomValuesSpanMinus40To59()
{
    Window window;
    window.random.script = {0, 99, 57};
    window.count.setText(QStringLiteral("3"));
    FillRowRandomly(window, window.boxes, window.focus, window.random);

    // 57 - 40 gives the third cell, 17.
    QCOMPARE(window.random.events, (QStringList{"reseed", "draw 100", "draw 100", "draw 100"}));
    QCOMPARE(window.shownCells(), (QStringList{"-40", "59", "17"}));
}

void TestFillCommands::realGeneratorStaysInRange()
{
    Window window;
    TRandomSource random;
    window.count.setText(QStringLiteral("5000"));
    FillRowRandomly(window, window.boxes, window.focus, random);

    QCOMPARE(window.row.colCount(), 5000);
    QSet<int> seen;
    for (const QString &cell : window.shownCells()) {
        bool ok = false;
        const int value = cell.toInt(&ok);
        QVERIFY2(ok && value >= -40 && value <= 59, qPrintable(cell));
        seen.insert(value);
    }
    // 5000 uniform draws from 100 values miss one with odds below 1e-20.
    QCOMPARE(seen.size(), 100);
}

void TestFillCommands::clearingLeavesOneSpace()
{
    Window window;
    window.count.setText(QStringLiteral("4"));
    FillRowByHand(window, window.boxes, window.focus);
    window.row.setLeadingCells({"1", "2", "3", "4"});
    window.log.setText(QStringLiteral("old"));

    // Clearing empties the log and count and leaves one cell holding a space.
    ClearWindow(window);
    QCOMPARE(window.log.text(), QString());
    QCOMPARE(window.count.text(), QString());
    QCOMPARE(window.shownCells(), QStringList{" "});

    window.count.setText(QStringLiteral("1"));
    try {
        // The space cell cannot be read as an integer, so the exchange throws EConvertError.
        RunDirectExchange(window);
        QFAIL("a single space must not convert");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), QStringLiteral("' ' is not a valid integer value"));
    }

    // The cells past the first still hold their old texts once the row is widened.
    window.row.setColCount(4);
    QCOMPARE(window.shownCells(), (QStringList{" ", "2", "3", "4"}));
}

QTEST_GUILESS_MAIN(TestFillCommands)
#include "tst_fillcommands.moc"
