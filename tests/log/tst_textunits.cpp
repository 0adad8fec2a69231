// How a screen reader walks the log by unit: from either end, every
// character once, no unit past its line but for the break that ends it.
#include "log/textunits.h"
#include "sorting/sorts.h"
#include "support/testcontrols.h"

#include <QTest>

namespace {

enum class TUnit { Character, Word, Line };

TTextRange around(const TLogCaption &log, TUnit unit, qsizetype position)
{
    switch (unit) {
    case TUnit::Character:
        return CharacterAround(log, position);
    case TUnit::Word:
        return WordAround(log, position);
    case TUnit::Line:
        break;
    }
    return LineAround(log, position);
}

// The units a walk meets, forwards from the start (at 0, then after each
// unit's start) or backwards from the end (before the end, then before each
// unit's start); a walk that does not end within a step a character fails.
QStringList walk(const TLogCaption &log, TUnit unit, bool forwards)
{
    const qsizetype size = log.size();
    const auto unitAround = [&](qsizetype position) { return around(log, unit, position); };
    QStringList units;
    TTextRange range = forwards ? UnitAtOffset(size, 0, unitAround) : UnitBeforeOffset(size, size, unitAround);
    for (qsizetype steps = 0; range.first < range.second; ++steps) {
        if (steps > size)
            return units << QStringLiteral("the walk does not end");
        units << log.mid(range.first, range.second - range.first);
        range =
            forwards ? UnitAfterOffset(size, range.first, unitAround) : UnitBeforeOffset(size, range.first, unitAround);
    }
    if (!forwards)
        std::reverse(units.begin(), units.end());
    return units;
}

} // namespace

class TestTextUnits : public QObject
{
    Q_OBJECT

private slots:
    void walksCoverText_data();
    void walksCoverText();
    void offsetsOutsideTheText();
    void boundedEnd_data();
    void boundedEnd();
};

// clang-format off
void TestTextUnits::walksCoverText_data()
{
    QTest::addColumn<QString>("text"); // empty: the log of a direct exchange of 3 1 2
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("units");

    const int character = int(TUnit::Character);
    const int word = int(TUnit::Word);
    const int line = int(TUnit::Line);
    const QString passes;
    QTest::newRow("passes by word") << passes << word
        << QStringList{" ", "1 ", "3 ", "2\r", " ", "1 ", "2 ", "3\r", "\r", "Массив ", "отсортирован."};
    QTest::newRow("passes by line") << passes << line
        << QStringList{" 1 3 2\r", " 1 2 3\r", "\r", "Массив отсортирован."};
    QTest::newRow("text by character") << "a\r\rb" << character << QStringList{"a", "\r", "\r", "b"};
    // The empty line after the last break holds nothing to walk.
    QTest::newRow("empty lines by word") << "\r\r  x y\r" << word << QStringList{"\r", "\r", "  ", "x ", "y\r"};
    QTest::newRow("empty lines by line") << "\r\r  x y\r" << line << QStringList{"\r", "\r", "  x y\r"};
    QTest::newRow("spaces at the end") << "a  \rb" << word << QStringList{"a  \r", "b"};
    QTest::newRow("one word") << "слово" << word << QStringList{"слово"};
    QTest::newRow("break alone") << "\r" << line << QStringList{"\r"};
}
// clang-format on

void TestTextUnits::walksCoverText()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(QStringList, units);
    TTestControls controls;
    controls.fill(QStringLiteral("3"), {"3", "1", "2"}, text);
    if (text.isEmpty())
        RunDirectExchange(controls);
    const TLogCaption &log = controls.log;
    QCOMPARE(walk(log, TUnit(unit), true), units);
    QCOMPARE(walk(log, TUnit(unit), false), units);
    // Every offset inside a unit is answered with that unit.
    qsizetype start = 0;
    for (const QString &expected : units) {
        for (qsizetype offset = start; offset < start + expected.size(); ++offset) {
            const TTextRange at = UnitAtOffset(log.size(), offset,
                                               [&](qsizetype position) { return around(log, TUnit(unit), position); });
            QCOMPARE(at, TTextRange(start, start + expected.size()));
        }
        start += expected.size();
    }
}

// Out of the text, an offset is taken at its nearest end, and an empty text
// has no units at all.
void TestTextUnits::offsetsOutsideTheText()
{
    TTestControls controls;
    controls.fill(QStringLiteral("5"), {"3", "1", "2", "5", "4"}, QString());
    RunDirectExchange(controls);
    const TLogCaption &log = controls.log;
    const qsizetype size = log.size();
    const auto line = [&](qsizetype position) { return LineAround(log, position); };
    const TTextRange first = LineAround(log, 0);
    const TTextRange last = LineAround(log, size - 1);
    QCOMPARE(UnitAtOffset(size, -7, line), first);
    QCOMPARE(UnitAtOffset(size, size, line), last);
    QCOMPARE(UnitAtOffset(size, size + 9, line), last);
    QCOMPARE(UnitBeforeOffset(size, size + 9, line), last);
    QCOMPARE(UnitBeforeOffset(size, -1, line), TTextRange(0, 0));
    QCOMPARE(UnitAfterOffset(size, -1, line), LineAround(log, first.second));
    QCOMPARE(UnitAfterOffset(size, size - 1, line), TTextRange(size, size));

    const TLogCaption empty;
    const auto nothing = [&](qsizetype position) { return LineAround(empty, position); };
    QCOMPARE(UnitAtOffset(0, 0, nothing), TTextRange(0, 0));
    QCOMPARE(UnitBeforeOffset(0, 0, nothing), TTextRange(0, 0));
    QCOMPARE(UnitAfterOffset(0, 0, nothing), TTextRange(0, 0));
}

// clang-format off
void TestTextUnits::boundedEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("bounded");

    QTest::newRow("within the limit") << "ab\rcd\ref" << 0 << 8 << 8 << 8;
    QTest::newRow("cut after the last break") << "ab\rcd\ref" << 0 << 8 << 7 << 6;
    QTest::newRow("cut after a break from inside a line") << "ab\rcd\ref" << 1 << 8 << 4 << 3;
    QTest::newRow("no break within: the limit") << "abcdef\rg" << 1 << 8 << 3 << 4;
    QTest::newRow("break at the start only") << "a\rbcdef" << 2 << 7 << 3 << 5;
}
// clang-format on

void TestTextUnits::boundedEnd()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, limit);
    QFETCH(int, bounded);
    TLogCaption log;
    log.setText(text);
    QCOMPARE(BoundedEnd(log, start, end, limit), bounded);
}

QTEST_GUILESS_MAIN(TestTextUnits)
#include "tst_textunits.moc"
