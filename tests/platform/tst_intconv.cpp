/*
 * Checks the integer conversions against tables of texts. Each accepted text must give the same
 * qint32 from TryStrToInt and from StrToInt, and each rejected one must give no value from the
 * first and an EConvertError with a fixed message from the second. The formatting side compares
 * IntToStr, IntTextLength and WriteIntText on the same values.
 */
#include "platform/errors.h"
#include "platform/intconv.h"

#include <QTest>

class TestIntConv : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void intToStr_data();
    void intToStr();
};

void TestIntConv::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("leading zeros not octal") << "012" << 12;
    QTest::newRow("leading spaces") << "   7" << 7;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-3" << -3;
    QTest::newRow("spaces then sign") << "  -8" << -8;
    QTest::newRow("signed zero") << "-0" << 0;
    QTest::newRow("max") << "2147483647" << 2147483647;
    // Written as -2147483647 - 1 so the row holds an int, as the qint32 column needs; the literal
    // 2147483648 is not an int, and neither is its negation.
    QTest::newRow("min") << "-2147483648" << qint32(-2147483647 - 1);
    QTest::newRow("min with leading zeros") << "-0002147483648" << qint32(-2147483647 - 1);
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("dollar lower hex") << "$1f" << 31;
    QTest::newRow("x hex") << "xA" << 10;
    QTest::newRow("X hex") << "X10" << 16;
    QTest::newRow("0x hex") << "0x7fffffff" << 2147483647;
    QTest::newRow("0X hex") << "0XFF" << 255;
    // Hexadecimal texts give the 32-bit pattern: $FFFFFFFF is -1 and $80000000 the minimum; a
    // leading minus then negates that value, so -$FFFFFFFF gives 1 and -$80000000 gives the
    // minimum again.
    QTest::newRow("eight F is minus one") << "$FFFFFFFF" << -1;
    QTest::newRow("high bit pattern") << "$80000000" << qint32(-2147483647 - 1);
    QTest::newRow("minus hex") << "-$10" << -16;
    QTest::newRow("minus negated pattern") << "-$FFFFFFFF" << 1;
    QTest::newRow("minus smallest pattern") << "-$80000000" << qint32(-2147483647 - 1);
    // Leading zeros do not count as digits: these twelve digits are accepted, while the nine
    // significant ones of $100000000 are rejected.
    QTest::newRow("hex leading zeros not significant") << "$000000000001" << 1;
    QTest::newRow("spaces sign hex") << "  +$A" << 10;
}

void TestIntConv::accepted()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);

    const std::optional<qint32> quiet = TryStrToInt(text);
    QVERIFY(quiet.has_value());
    QCOMPARE(*quiet, value);
    QCOMPARE(StrToInt(text), value);
}

// clang-format off
void TestIntConv::rejected_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("one space") << " ";
    QTest::newRow("spaces only") << "    ";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("plus alone") << "+";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("plus minus") << "+-1";
    QTest::newRow("space after sign") << "- 1";
    // Only leading spaces are skipped: a trailing space or a leading tab is rejected.
    QTest::newRow("trailing space") << "5 ";
    QTest::newRow("leading tab") << "\t5";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("letter after number") << "12a";
    QTest::newRow("letters") << "abc";
    QTest::newRow("above max") << "2147483648";
    QTest::newRow("below min") << "-2147483649";
    QTest::newRow("huge") << QString(1000000, QChar(u'9'));
    QTest::newRow("dollar alone") << "$";
    QTest::newRow("0x alone") << "0x";
    QTest::newRow("x alone") << "x";
    QTest::newRow("nine hex digits") << "$100000000";
    QTest::newRow("bad hex digit") << "$1G";
    QTest::newRow("sign after prefix") << "$-1";
    QTest::newRow("space after prefix") << "$ 1";
    QTest::newRow("double prefix") << "0x$1";
    // Only ASCII digits count, not digits of other scripts or fullwidth ones.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663));
    QTest::newRow("fullwidth digit") << QString(QChar(0xFF15));
    // The literal is split so that \0 and the following 2 are not read as one octal escape;
    // fromUtf16 with length 3 keeps the NUL inside the string.
    QTest::newRow("embedded nul") << QString::fromUtf16(u"1\0" "2", 3);
}
// clang-format on

void TestIntConv::rejected()
{
    QFETCH(QString, text);

    QVERIFY(!TryStrToInt(text).has_value());
    try {
        StrToInt(text);
        QFAIL("StrToInt accepted a text it must reject");
    } catch (const EConvertError &error) {
        // The message quotes the whole text, unchanged, between apostrophes.
        QCOMPARE(error.message(), QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
    }
}

void TestIntConv::intToStr_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("positive") << 12 << "12";
    QTest::newRow("negative") << -40 << "-40";
    QTest::newRow("max") << 2147483647 << "2147483647";
    QTest::newRow("min") << qint32(-2147483647 - 1) << "-2147483648";
    QTest::newRow("no grouping") << 1000000 << "1000000";
    QTest::newRow("nine digits") << 999999999 << "999999999";
    QTest::newRow("ten digits") << 1000000000 << "1000000000";
    QTest::newRow("minus nine") << -9 << "-9";
    QTest::newRow("minus ten") << -10 << "-10";
}

void TestIntConv::intToStr()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);

    QCOMPARE(IntToStr(value), text);
    QCOMPARE(IntTextLength(value), text.size());
    // A 13-unit buffer of '#': writing starts after the first, and the longest text, -2147483648,
    // takes 11 units and leaves one '#' after it. WriteIntText must return the position just past
    // its last unit and touch nothing else.
    QString written(13, QChar(u'#'));
    QChar *end = WriteIntText(written.data() + 1, value);
    QCOMPARE(end - written.data(), 1 + text.size());
    QCOMPARE(written, QStringLiteral("#") + text + QString(12 - text.size(), QChar(u'#')));
}

QTEST_GUILESS_MAIN(TestIntConv)
#include "tst_intconv.moc"
