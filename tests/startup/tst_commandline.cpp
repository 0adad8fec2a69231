// The command line: the help, the version and mistakes answered without a
// window, Qt's own options left to Qt, and the data file to open.
#include "platform/filenames.h"
#include "startup/commandline.h"
#include "startup/version.h"

#include <QDir>
#include <QTest>

#include <optional>
#include <vector>

// Each pair of slots is one data-driven QTest case: the *_data slot fills a table of named rows,
// and Qt runs the matching slot once per row, fetching that row's columns with QFETCH.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void qtArguments_data();
    void qtArguments();
    void scale_data();
    void scale();
    void fileNameKeepsItsBytes();
};

// clang-format off
void TestCommandLine::read_data()
{
    // The arguments after the program name; read() and scale() add "sortdemo" in front as argv[0].
    QTest::addColumn<QStringList>("arguments");
    // How the answer begins (nothing: the window starts), and whether it is a mistake.
    QTest::addColumn<QString>("answer");
    // Checked only when an answer is expected: a row that starts the window has nothing to fail.
    QTest::addColumn<bool>("failed");
    // The file to open, relative to the current folder (nothing: none).
    QTest::addColumn<QString>("file");

    // Only the first line of the help: read() compares answers with startsWith, so the rest of the
    // help text may change without touching this table.
    const QString help = QStringLiteral("Использование: sortdemo [параметры] [файл]\n");
    // SORTDEMO_VERSION must expand to a string literal, since it is joined to the neighbouring
    // literals at compile time.
    const QString version = QStringLiteral("sortdemo " SORTDEMO_VERSION "\n");
    // Every mistake's answer ends with this pointer to the help.
    const QString toHelp = QStringLiteral("\nСправка: sortdemo --help\n");

    QTest::newRow("nothing") << QStringList{} << "" << false << "";
    QTest::newRow("file") << QStringList{"числа.dat"} << "" << false << "числа.dat";
    QTest::newRow("file in a folder") << QStringList{"data/a.txt"} << "" << false << "data/a.txt";
    QTest::newRow("absolute file") << QStringList{"/tmp/a b.dat"} << "" << false << "/tmp/a b.dat";
    // After "--" every argument is a file name, even one spelled like an option.
    QTest::newRow("file after --") << QStringList{"--", "--help"} << "" << false << "--help";
    QTest::newRow("file named -") << QStringList{"-"} << "" << false << "-";
    // A Qt option with its value as the next argument: "offscreen" is consumed as the value, so
    // "a.dat" is the only file.
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "a.dat"} << "" << false << "a.dat";
    QTest::newRow("--platform=") << QStringList{"--platform=offscreen"} << "" << false << "";
    QTest::newRow("-style, file") << QStringList{"a.dat", "-style", "fusion"} << "" << false << "a.dat";
    QTest::newRow("-style=") << QStringList{"-style=fusion"} << "" << false << "";
    QTest::newRow("-reverse") << QStringList{"-reverse", "a.dat"} << "" << false << "a.dat";
    // X11-style options take a value too; "+0+0" is a place with no size, so there is nothing to
    // reject.
    QTest::newRow("X display") << QStringList{"-display", ":0", "-geometry", "+0+0"} << "" << false << "";

    QTest::newRow("--help") << QStringList{"--help"} << help << false << "";
    QTest::newRow("-h") << QStringList{"-h"} << help << false << "";
    // Help wins over a file: the answer is given and no file is expected.
    QTest::newRow("help with a file") << QStringList{"a.dat", "--help"} << help << false << "";
    QTest::newRow("help with Qt's") << QStringList{"-platform", "offscreen", "--help"} << help << false << "";
    QTest::newRow("--version") << QStringList{"--version"} << version << false << "";
    QTest::newRow("-v") << QStringList{"-v"} << version << false << "";

    QTest::newRow("unknown long") << QStringList{"--foo"}
                                  << "sortdemo: неизвестный параметр «--foo»" + toHelp << true << "";
    QTest::newRow("unknown short") << QStringList{"-x", "a.dat"}
                                   << "sortdemo: неизвестный параметр «-x»" + toHelp << true << "";
    // The message names the option without its "=3" value.
    QTest::newRow("unknown with value") << QStringList{"--size=3"}
                                        << "sortdemo: неизвестный параметр «--size»" + toHelp << true << "";
    // A mistake outranks help whatever their order, so the answer fails.
    QTest::newRow("unknown beats help") << QStringList{"--help", "--foo"}
                                        << "sortdemo: неизвестный параметр «--foo»" + toHelp << true << "";
    QTest::newRow("value to --help") << QStringList{"--help=yes"}
                                     << "sortdemo: у параметра «--help» не бывает значения" + toHelp << true << "";
    QTest::newRow("value to -reverse") << QStringList{"-reverse=1"}
                                       << "sortdemo: у параметра «-reverse» не бывает значения" + toHelp << true << "";
    QTest::newRow("-style without value") << QStringList{"a.dat", "-style"}
                                          << "sortdemo: у параметра «-style» нет значения" + toHelp << true << "";
    QTest::newRow("two files") << QStringList{"a.dat", "b.dat"}
                               << "sortdemo: можно открыть только один файл, а задано 2" + toHelp << true << "";
    QTest::newRow("empty name") << QStringList{""} << "sortdemo: имя файла пусто" + toHelp << true << "";

    // %1 is filled with the size part only. For example, row "99999x99999+0+0" reports
    // "99999x99999", with the placement dropped.
    const QString tooLarge = QStringLiteral("sortdemo: окно размером %1 невозможно: у окна не бывает стороны длиннее 32767 точек") + toHelp;
    QTest::newRow("window too wide") << QStringList{"-qwindowgeometry", "99999x99999+0+0"} << tooLarge.arg("99999x99999") << true << "";
    QTest::newRow("window too high, X's name") << QStringList{"-geometry", "100x32768"} << tooLarge.arg("100x32768") << true << "";
    // A number too long for any integer type still gives the size message, not some other failure.
    QTest::newRow("size past any number") << QStringList{"-qwindowgeometry=99999999999999999999x1"} << tooLarge.arg("99999999999999999999x1") << true << "";
    // 32767 on each side is the limit itself and is accepted.
    QTest::newRow("largest window") << QStringList{"-qwindowgeometry", "32767x32767"} << "" << false << "";
    // With no size given, however far the place is, nothing is refused.
    QTest::newRow("place only") << QStringList{"-qwindowgeometry", "+99999+99999"} << "" << false << "";
}
// clang-format on

void TestCommandLine::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);
    QFETCH(bool, failed);
    QFETCH(QString, file);

    const TCommandLine commandLine = ReadCommandLine(QStringList{QStringLiteral("sortdemo")} + arguments);
    if (answer.isEmpty()) {
        // On failure the unexpected answer's text is printed.
        QVERIFY2(!commandLine.answer, qPrintable(commandLine.answer ? commandLine.answer->text : QString()));
    } else {
        QVERIFY(commandLine.answer);
        QVERIFY2(commandLine.answer->text.startsWith(answer), qPrintable(commandLine.answer->text));
        QCOMPARE(commandLine.answer->failed, failed);
    }
    // Files are expected as absolute paths: anything not starting with '/' is joined to the
    // current folder. For example, "data/a.txt" becomes QDir::currentPath() + "/data/a.txt".
    if (file.isEmpty())
        QCOMPARE(commandLine.file, std::nullopt);
    else
        QCOMPARE(commandLine.file, file.startsWith(u'/') ? file : QDir::currentPath() + u'/' + file);
}

// clang-format off
void TestCommandLine::qtArguments_data()
{
    // The arguments after the program name, as in read_data().
    QTest::addColumn<QStringList>("arguments");
    // What the application object is given of them, the program's name first.
    QTest::addColumn<QStringList>("qt");

    QTest::newRow("nothing") << QStringList{} << QStringList{"sortdemo"};
    QTest::newRow("Qt's and a file") << QStringList{"-platform", "offscreen", "a.dat"} << QStringList{"sortdemo", "-platform", "offscreen", "a.dat"};
    // Nothing from the first "--" onward reaches Qt, not even Qt's own options or the "--" itself.
    QTest::newRow("-reverse after --") << QStringList{"--", "-reverse"} << QStringList{"sortdemo"};
    QTest::newRow("--reverse after --") << QStringList{"--", "--reverse"} << QStringList{"sortdemo"};
    QTest::newRow("-style after --") << QStringList{"-style", "fusion", "--", "-style=Windows"} << QStringList{"sortdemo", "-style", "fusion"};
    QTest::newRow("-platform after --") << QStringList{"--", "-platform"} << QStringList{"sortdemo"};
    // Only the first "--" ends what Qt gets; the second one is not looked at.
    QTest::newRow("a second --") << QStringList{"a.dat", "--", "--"} << QStringList{"sortdemo", "a.dat"};
}
// clang-format on

void TestCommandLine::qtArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, qt);

    // argv[0] is needed here because QtArgumentCount counts it in what it returns.
    arguments.prepend(QStringLiteral("sortdemo"));
    // Holds the argument bytes that argv points into, so it must outlive the call.
    std::vector<QByteArray> bytes;
    std::vector<const char *> argv;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    // argv is filled only after bytes has stopped growing, so its pointers are taken from elements
    // that no longer move.
    for (const QByteArray &argument : bytes)
        argv.push_back(argument.constData());
    // QtArgumentCount returns how many leading arguments Qt gets. For example, {"sortdemo",
    // "-style", "fusion", "--", "-style=Windows"} gives 3.
    QCOMPARE(arguments.mid(0, QtArgumentCount(int(argv.size()), argv.data())), qt);
}

// clang-format off
void TestCommandLine::scale_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The scale Qt is given; nothing for a mistake.
    QTest::addColumn<std::optional<double>>("scale");
    // The file still found beside the option.
    QTest::addColumn<QString>("file");

    using S = std::optional<double>;
    // Without the option, scale stays empty and no mistake is reported.
    QTest::newRow("none") << QStringList{"a.dat"} << S() << "a.dat";
    QTest::newRow("2") << QStringList{"--scale", "2"} << S(2) << "";
    // Both ends, 1 and 4, are inside the allowed range.
    QTest::newRow("1, the least") << QStringList{"--scale", "1"} << S(1) << "";
    QTest::newRow("4, the most") << QStringList{"--scale", "4"} << S(4) << "";
    QTest::newRow("1.5 with =") << QStringList{"--scale=1.5"} << S(1.5) << "";
    QTest::newRow("3.75 before a file") << QStringList{"--scale", "3.75", "a.dat"} << S(3.75) << "a.dat";
    QTest::newRow("4.000") << QStringList{"--scale", "4.000"} << S(4) << "";
    // The single-dash spelling is accepted, and leading zeros are read as plain digits.
    QTest::newRow("leading zero") << QStringList{"-scale", "01.25"} << S(1.25) << "";

    // Each row from here on is refused: the value must be digits, optionally followed by a point
    // and more digits, and lie between 1 and 4.
    QTest::newRow("below 1") << QStringList{"--scale", "0.99"} << S() << "";
    QTest::newRow("zero") << QStringList{"--scale", "0"} << S() << "";
    QTest::newRow("above 4") << QStringList{"--scale", "4.01"} << S() << "";
    QTest::newRow("negative") << QStringList{"--scale=-2"} << S() << "";
    QTest::newRow("comma") << QStringList{"--scale", "1,5"} << S() << "";
    QTest::newRow("exponent") << QStringList{"--scale", "2e0"} << S() << "";
    // A point needs digits on both of its sides, as this row and the next show.
    QTest::newRow("no digits after point") << QStringList{"--scale", "2."} << S() << "";
    QTest::newRow("point first") << QStringList{"--scale", ".5"} << S() << "";
    QTest::newRow("word") << QStringList{"--scale", "big"} << S() << "";
    QTest::newRow("inf") << QStringList{"--scale", "inf"} << S() << "";
    QTest::newRow("blank") << QStringList{"--scale", " 2"} << S() << "";
    QTest::newRow("empty") << QStringList{"--scale="} << S() << "";
    // A repeated option is refused even though its first value is valid.
    QTest::newRow("a second value") << QStringList{"--scale", "2", "--scale", "5"} << S() << "";
}
// clang-format on

void TestCommandLine::scale()
{
    QFETCH(QStringList, arguments);
    QFETCH(std::optional<double>, scale);
    QFETCH(QString, file);

    const TCommandLine commandLine = ReadCommandLine(QStringList{QStringLiteral("sortdemo")} + arguments);
    QCOMPARE(commandLine.scale, scale);
    // A mistake is expected exactly when no scale results and the option was given. For example,
    // the "none" row has no "scale" in its arguments, so no answer is expected.
    const bool mistake = !scale && arguments.join(u' ').contains(QLatin1String("scale"));
    QCOMPARE(commandLine.answer.has_value(), mistake);
    if (mistake) {
        QVERIFY(commandLine.answer->failed);
        QVERIFY2(commandLine.answer->text.startsWith(QStringLiteral("sortdemo: масштаб «")),
                 qPrintable(commandLine.answer->text));
        // The message must name the allowed range.
        QVERIFY(commandLine.answer->text.contains(QStringLiteral("от 1 до 4")));
    }
    // Rows without a file don't check the file, so options that stop the start-up don't need a
    // file check.
    if (!file.isEmpty())
        QCOMPARE(commandLine.file, QDir::currentPath() + u'/' + file);
}

// A name copied from another system, not valid UTF-8, is the file opened:
// its bytes reach the open as they stood on the command line.
void TestCommandLine::fileNameKeepsItsBytes()
{
    // Raw bytes as main would receive them, not built from a QString.
    const char *const argv[] = {"sortdemo", "caf\xe9 \xf7\xe8\xf1\xeb\xe0.dat"};
    // ProgramArguments turns argc/argv into the list that ReadCommandLine reads.
    const TCommandLine commandLine = ReadCommandLine(ProgramArguments(2, argv));
    QVERIFY(!commandLine.answer && commandLine.file);
    // Encoding the stored name must give back exactly the bytes passed in, after the encoded
    // current folder.
    QCOMPARE(EncodeFileName(*commandLine.file), QFile::encodeName(QDir::currentPath()) + "/caf\xe9 \xf7\xe8\xf1\xeb\xe0.dat");
}

// No GUI application is created, so command-line reading needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
