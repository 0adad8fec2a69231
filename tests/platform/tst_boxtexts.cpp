/*
 * Data-driven checks of the text helpers for message boxes: the default application title taken
 * from an executable path, the closing full stop of error texts, cutting with an ellipsis without
 * splitting a surrogate pair, how much of a text fits a number of lines, and the isolates put
 * around user-supplied parts of a message. Each test fetches its row and compares one call's
 * result with the expected string or length.
 */
#include "platform/apptitle.h"
#include "platform/boxtexts.h"
#include "platform/commandmessages.h"

#include <QTest>

class TestBoxTexts : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void errorText_data();
    void errorText();
    void cutWithEllipsis_data();
    void cutWithEllipsis();
    void showableLength_data();
    void showableLength();
    void displayText_data();
    void displayText();
};

// clang-format off
void TestBoxTexts::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // The base name is cut at its first dot and every character after the first is lowered, while
    // the first is kept as it is: SortDemo.v2.bin gives Sortdemo, and sortdemo stays lower-case.
    QTest::newRow("plain") << "/usr/bin/sortdemo" << "sortdemo";
    QTest::newRow("extension cut") << "/opt/x/Project1.exe" << "Project1";
    QTest::newRow("cut at first dot") << "/opt/SortDemo.v2.bin" << "Sortdemo";
    QTest::newRow("upper case lowered after first") << "/opt/SORTDEMO" << "Sortdemo";
    QTest::newRow("one character") << "/a" << "a";
}
// clang-format on

void TestBoxTexts::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(DefaultApplicationTitle(path), title);
}

// clang-format off
void TestBoxTexts::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // The rows show a stop is added when the last character sorts after '.': an apostrophe (0x27)
    // sorts below '.' (0x2E) and gets none, a slash (0x2F) sorts above and gets one, as do letters
    // and digits.
    QTest::newRow("letter gets stop") << "'x' is not a valid integer value" << "'x' is not a valid integer value.";
    QTest::newRow("digit gets stop") << "не должно превышать 5000" << "не должно превышать 5000.";
    QTest::newRow("already a stop") << "done." << "done.";
    QTest::newRow("apostrophe sorts before stop") << "'x'" << "'x'";
    QTest::newRow("slash sorts after stop") << "a/" << "a/.";
    QTest::newRow("empty stays empty") << "" << "";
}
// clang-format on

void TestBoxTexts::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TestBoxTexts::cutWithEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("cut");

    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    QTest::newRow("shorter stays") << "abc" << 5 << "abc";
    QTest::newRow("exact stays") << "abc" << 3 << "abc";
    // The length counts UTF-16 units kept before the ellipsis: abcdef with 2 gives ab…, and 0
    // leaves the ellipsis alone.
    QTest::newRow("cut") << "abcdef" << 2 << "ab…";
    QTest::newRow("nothing left") << "abc" << 0 << "…";
    // Cutting at 2 would end after the first half of the pair, so the cut falls back to a; at 3
    // the whole pair fits.
    QTest::newRow("surrogate pair kept whole") << "a" + pair + "b" << 2 << "a…";
    QTest::newRow("surrogate pair before cut") << "a" + pair + "b" << 3 << "a" + pair + "…";
}

void TestBoxTexts::cutWithEllipsis()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, cut);
    QCOMPARE(CutWithEllipsis(text, length), cut);
}

void TestBoxTexts::showableLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lineChars");
    QTest::addColumn<int>("length");

    QString column;
    for (int v = 1; v <= 100; ++v)
        column += QString::number(v) + QLatin1Char('\n');
    // With 3 lines the column shows 1\n2\n3, 5 units; CR LF counts as one break, so the next row
    // keeps 1\r\n2\r\n3, 7 units, and a lone CR or a Unicode line or paragraph separator breaks
    // lines too.
    QTest::newRow("fits") << "'12' is not a valid integer value" << 3 << 80 << 33;
    QTest::newRow("column of numbers") << column << 3 << 80 << 5; // "1\n2\n3"
    QTest::newRow("crlf counts once") << "1\r\n2\r\n3\r\n4" << 3 << 80 << 7;
    QTest::newRow("carriage returns") << "1\r2\r3\r4" << 2 << 80 << 3;
    // Lines longer than lineChars wrap: 100 sevens at 10 per line fill 3 lines with 30; in the
    // next row the 15 a's take two rows and the break and b finish the third, 15 + 1 + 1 = 17.
    QTest::newRow("long line wraps") << QString(100, QLatin1Char('7')) << 3 << 10 << 30;
    QTest::newRow("wrapped then broken") << "aaaaaaaaaaaaaaa\nb\nc" << 3 << 10 << 17;
    QTest::newRow("unicode separators") << QStringLiteral("a\u2028b\u2029c") << 2 << 80 << 3;
}

void TestBoxTexts::showableLength()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, lineChars);
    QFETCH(int, length);
    QCOMPARE(ShowableLength(text, lines, lineChars), qsizetype(length));
}

// clang-format off
void TestBoxTexts::displayText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown"); // < and > stand for the isolate and its end

    QTest::newRow("quoted value") << "'שלום 12' is not a valid integer value."
                                  << "'<שלום 12>' is not a valid integer value.";
    // The override is written as an escape, so that it overrides nothing in the source itself.
    QTest::newRow("override inside the value") << "'\u202e12' is not a valid integer value"
                                               << "'<\u202e12>' is not a valid integer value";
    // The isolate runs from the opening apostrophe to the last apostrophe before the fixed
    // wording, so apostrophes or an override inside the value stay enclosed; a cut value with no
    // closing apostrophe is isolated to its end.
    QTest::newRow("apostrophes inside the value") << "'a'b' is not a valid integer value"
                                                  << "'<a'b>' is not a valid integer value";
    QTest::newRow("value cut short") << "'אבג…" << "'<אבג…>";
    // In the file messages the path after the fixed wording is isolated to the end of the text,
    // its apostrophe included; a message with no user text comes back unchanged.
    QTest::newRow("path") << "Невозможно считать данные из файла /tmp/קובץ.dat"
                          << "Невозможно считать данные из файла </tmp/קובץ.dat>";
    QTest::newRow("path with an apostrophe") << "Невозможно записать результаты в файл /tmp/it's.txt"
                                             << "Невозможно записать результаты в файл </tmp/it's.txt>";
    QTest::newRow("no user text") << "количество элементов не должно превышать 5000"
                                  << "количество элементов не должно превышать 5000";
}
// clang-format on

void TestBoxTexts::displayText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // Turns the < and > markers into U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL
    // ISOLATE before comparing.
    shown.replace(QLatin1Char('<'), QChar(0x2068)).replace(QLatin1Char('>'), QChar(0x2069));
    QCOMPARE(BoxDisplayText(message), shown);
}

QTEST_GUILESS_MAIN(TestBoxTexts)
#include "tst_boxtexts.moc"
