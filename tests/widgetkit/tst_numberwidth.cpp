// A value's width added up from its characters' advances: the sign once and
// every digit once, for the lowest value too, whose magnitude no qint32 holds.
#include "platform/intconv.h"
#include "widgetkit/numberwidth.h"

#include <QTest>

#include <limits>

namespace {

// Advances that tell the characters apart in any sum: digit d is 16^d wide
// and the minus 16^10, and no character stands 16 times in a value.
struct TCountingMetrics
{
    qint64 horizontalAdvance(QChar c) const
    {
        const int place = c == QLatin1Char('-') ? 10 : c.digitValue();
        return qint64(1) << (4 * place);
    }
};

qint64 widthOfText(const QString &text)
{
    qint64 width = 0;
    for (const QChar c : text)
        width += TCountingMetrics().horizontalAdvance(c);
    return width;
}

} // namespace

class TestNumberWidth : public QObject
{
    Q_OBJECT

private slots:
    void widthOfWrittenValue_data();
    void widthOfWrittenValue();
};

void TestNumberWidth::widthOfWrittenValue_data()
{
    QTest::addColumn<qint32>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("one digit") << 7;
    QTest::newRow("minus one") << -1;
    QTest::newRow("ten") << 10;
    QTest::newRow("repeated digits") << 1000000;
    QTest::newRow("every digit") << 1234567890;
    QTest::newRow("negative of the random fill") << -40;
    QTest::newRow("highest") << std::numeric_limits<qint32>::max();
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min();
}

void TestNumberWidth::widthOfWrittenValue()
{
    QFETCH(qint32, value);
    const auto advances = TNumberAdvances<qint64>::of(TCountingMetrics());
    QCOMPARE(advances.widthOf(value), widthOfText(IntToStr(value)));
}

QTEST_APPLESS_MAIN(TestNumberWidth)
#include "tst_numberwidth.moc"
