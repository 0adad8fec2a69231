/*
 * Feeds extreme or malformed text into the window's count field and grid cells, then checks which
 * message boxes each command raises, how many columns the grid ends with and what the log holds.
 * Each test row gets a fresh window from TWindowFixture in init, with Button9 clicked, and cleanup
 * tears it down, so rows share no state. countTexts is table-driven: Button3 and Button4 report
 * bad counts in an information box, Button2 and Button1 in an error box. hostileCells puts one bad
 * cell into a two-column row and expects three commands to reject it.
 */
#include "support/windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString kIncorrect = QStringLiteral("введено некорректное значение");
const QString kLimit = QStringLiteral("количество элементов не должно превышать 5000");
const QString kNotice = QStringLiteral("Массив отсортирован.");

// Builds the error text the sort commands show for a value that is not an integer, quoting the
// text exactly as it stood.
QString invalid(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value.").arg(text);
}

} // namespace

// Whatever is typed or pasted, every command ends in its message or its
// result: no crash, no hang, no half-made row.
class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countTexts_data();
    void countTexts();
    void hostileCells_data();
    void hostileCells();

private:
    TWindowFixture m_window;
};

void TestHostileInput::init()
{
    m_window.start();
    m_window.child<QPushButton>("Button9")->click();
}

void TestHostileInput::cleanup()
{
    m_window.finish();
}

// clang-format off
void TestHostileInput::countTexts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("information"); // expected box text, or empty
    QTest::addColumn<QString>("error");       // expected error box text, or empty
    QTest::addColumn<int>("columns");

    // A million digits overflow any int; the sort commands' error quotes only the kept digits,
    // since the field truncates the paste first.
    const QString millionDigits(1000000, QChar(u'9'));
    // A single-line field keeps at most 32767 characters of a paste.
    const QString keptDigits(32767, QChar(u'9'));
    const QString controls = QStringLiteral("\x01\x02\x1b");
    const QString nul(1, QChar(u'\0'));

    for (const char *fill : {"Button3", "Button4"}) {
        const QString b = QString::fromLatin1(fill);
        // 2147483647 parses as an int but exceeds the 5000-element limit, so the limit message
        // appears and the grid keeps one column.
        QTest::addRow("%s largest int", fill) << b << "2147483647" << kLimit << "" << 1;
        QTest::addRow("%s smallest int", fill) << b << "-2147483648" << "" << "" << 1;
        QTest::addRow("%s beyond largest", fill) << b << "2147483648" << kIncorrect << "" << 1;
        QTest::addRow("%s beyond smallest", fill) << b << "-2147483649" << kIncorrect << "" << 1;
        QTest::addRow("%s million digits", fill) << b << millionDigits << kIncorrect << "" << 1;
        QTest::addRow("%s control characters", fill) << b << controls << kIncorrect << "" << 1;
        QTest::addRow("%s nul", fill) << b << nul << kIncorrect << "" << 1;
        // Nine hex digits need more than 32 bits, so this row expects the same message as the
        // decimal overflows.
        QTest::addRow("%s hex beyond eight digits", fill) << b << "$FFFFFFFFF" << kIncorrect << "" << 1;
        QTest::addRow("%s limit", fill) << b << "5000" << "" << "" << 5000;
    }
    for (const char *sort : {"Button2", "Button1"}) {
        const QString b = QString::fromLatin1(sort);
        // The sort commands show the limit text with a period appended, and as an error rather
        // than information.
        QTest::addRow("%s largest int", sort) << b << "2147483647" << "" << kLimit + "." << 1;
        QTest::addRow("%s smallest int", sort) << b << "-2147483648" << "" << "" << 1;
        QTest::addRow("%s beyond largest", sort) << b << "2147483648" << "" << invalid("2147483648") << 1;
        QTest::addRow("%s million digits", sort) << b << millionDigits << "" << invalid(keptDigits) << 1;
        QTest::addRow("%s control characters", sort) << b << controls << "" << invalid(controls) << 1;
    }
}
// clang-format on

void TestHostileInput::countTexts()
{
    QFETCH(QString, button);
    QFETCH(QString, count);
    QFETCH(QString, information);
    QFETCH(QString, error);
    QFETCH(int, columns);

    m_window.child<QLineEdit>("Edit3")->setText(count);
    m_window.child<QPushButton>(button)->click();

    // An empty expected string means no box of that kind at all, not one box with empty text.
    QCOMPARE(m_window.boxes.information, information.isEmpty() ? QStringList() : QStringList{information});
    QCOMPARE(m_window.boxes.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(m_window.child<QTableView>("StringGrid1")->model()->columnCount(), columns);
    const QString log = m_window.logText();
    // Only a sort that raised no error writes the log, which must then end with the notice; on
    // failure just its first 80 characters are printed. Every other row must leave the log empty.
    if (error.isEmpty() && (button == "Button2" || button == "Button1"))
        QVERIFY2(log.endsWith(kNotice), qPrintable(log.left(80)));
    else
        QCOMPARE(log, QString());
}

// clang-format off
void TestHostileInput::hostileCells_data()
{
    QTest::addColumn<QString>("cell");

    QTest::newRow("invalid utf-8 pasted") << QString::fromUtf8("\xff\xfe" "1\xc3");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    QTest::newRow("million characters") << QString(1000000, QChar(u'7'));
    QTest::newRow("line breaks") << QStringLiteral("1\r\n2");
    QTest::newRow("right-to-left mark") << QString(QChar(0x200F)) + QStringLiteral("5");
}
// clang-format on

void TestHostileInput::hostileCells()
{
    QFETCH(QString, cell);

    // The first cell holds a valid 4, so any error can only come from the hostile second cell.
    m_window.child<QLineEdit>("Edit3")->setText(QStringLiteral("2"));
    m_window.child<QPushButton>("Button3")->click();
    QAbstractItemModel *grid = m_window.child<QTableView>("StringGrid1")->model();
    grid->setData(grid->index(0, 0), QStringLiteral("4"));
    grid->setData(grid->index(0, 1), cell);

    // Each of the three clicks must fail on the same cell, which yields three identical error
    // messages.
    for (const char *sort : {"Button2", "Button1", "Button7"})
        m_window.child<QPushButton>(sort)->click();
    QCOMPARE(m_window.boxes.errors, QStringList(3, invalid(cell)));
    QCOMPARE(m_window.logText(), QString());
    // The cell must read back unchanged, so a rejected value is neither trimmed nor rewritten.
    QCOMPARE(grid->index(0, 1).data().toString(), cell);
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile.moc"
