#include "platform/boxtexts.h"

#include <QTest>

class TestBoxTexts : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void errorText_data();
    void errorText();
};

void TestBoxTexts::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << "/usr/bin/sortdemo" << "sortdemo";
    QTest::newRow("extension cut") << "/opt/x/Project1.exe" << "Project1";
    QTest::newRow("cut at first dot") << "/opt/SortDemo.v2.bin" << "Sortdemo";
    QTest::newRow("upper case lowered after first") << "/opt/SORTDEMO" << "Sortdemo";
    QTest::newRow("one character") << "/a" << "a";
}

void TestBoxTexts::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(DefaultApplicationTitle(path), title);
}

void TestBoxTexts::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets stop") << "'x' is not a valid integer value" << "'x' is not a valid integer value.";
    QTest::newRow("digit gets stop") << "не должно превышать 5000" << "не должно превышать 5000.";
    QTest::newRow("already a stop") << "done." << "done.";
    QTest::newRow("apostrophe sorts before stop") << "'x'" << "'x'";
    QTest::newRow("slash sorts after stop") << "a/" << "a/.";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestBoxTexts::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

QTEST_GUILESS_MAIN(TestBoxTexts)
#include "tst_boxtexts.moc"
