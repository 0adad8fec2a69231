#include "datafiles/datafiles.h"
#include "platform/textfile.h"
#include "sorting/itemarray.h"
#include "sorting/sorts.h"
#include "support/recorders.h"
#include "support/testcontrols.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString kReadFailure = QStringLiteral("Невозможно считать данные из файла ");
const QString kWriteFailure = QStringLiteral("Невозможно записать результаты в файл ");
const QString kSaved = QStringLiteral("Результаты сохранены!");
const QString kLimit = QStringLiteral("количество элементов не должно превышать 5000");

struct Window : TTestControls
{
    TFileDialog openDialog = MakeOpenDialog1();
    TFileDialog saveDialog = MakeSaveDlg1();
    TScriptedDialogs dialogs;
    TRecordingBoxes boxes;

    Window() { fill(QStringLiteral("2"), {"8", "9"}, QStringLiteral("old log")); }

    void open(const QString &path)
    {
        dialogs.answers << path;
        OpenDataFile(*this, openDialog, dialogs, boxes);
    }
    void save(const QString &path)
    {
        dialogs.answers << path;
        SaveResults(*this, saveDialog, dialogs, boxes);
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList numbersCells(int count)
{
    QStringList cells;
    for (int i = 0; i < count; ++i)
        cells << QString::number(i % 100 - 40);
    return cells;
}

QByteArray numbersLine(int count)
{
    return numbersCells(count).join(u' ').toLatin1() + '\n';
}

// The information box a command shows, if any.
enum class Box { None, ReadFailure, Limit };

} // namespace

Q_DECLARE_METATYPE(Box)

namespace {

} // namespace

class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void qtFilters_data();
    void qtFilters();
    void openContents_data();
    void openContents();
    void openFaults_data();
    void openFaults();
    void openSettingsEveryClick();
    void cancelDoesNothing();

    void saveWritesRowAndLog();
    void saveSettingsAndLastName();
    void saveFailureThenSuccess();
    void failedSaveLeavesExistingFile();
    void savedFileOpensAsData();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestDataFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDataFiles::qtFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("dialog filter") << MakeOpenDialog1().filter
                                   << QStringList{"все файлы (*.*) (*)", "файлы данных (*.dat) (*.dat)",
                                                  "текстовые файлы (*.txt) (*.txt)"};
    QTest::newRow("several patterns") << "числа|*.dat;*.txt" << QStringList{"числа (*.dat *.txt)"};
    QTest::newRow("dangling description") << "a|*.a|b" << QStringList{"a (*.a)"};
    QTest::newRow("empty") << "" << QStringList{};
}

// "*.*" must become "*": on Linux a Qt pattern "*.*" would hide every name
// without a dot from the all-files entry.
void TestDataFiles::qtFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, entries);
    QCOMPARE(QtNameFilters(filter), entries);
}

void TestDataFiles::openContents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QStringList>("loaded"); // empty: the row and count stay as they were

    const QStringList same;
    QTest::newRow("empty") << QByteArray() << Box::None << same;
    QTest::newRow("blank lines") << QByteArray("\n\n  \r\n\t\n") << Box::None << same;
    QTest::newRow("leading byte 26") << QByteArray("\x1a" "garbage 1 2") << Box::None << same;
    QTest::newRow("integers loaded") << QByteArray("3 1 2\nrest\n") << Box::None << QStringList{"3", "1", "2"};
    QTest::newRow("blank lines then tabs and crlf") << QByteArray("\n\n  4\t-5\r\n6\n") << Box::None
                                                    << QStringList{"4", "-5"};
    QTest::newRow("one integer") << QByteArray("  7") << Box::None << QStringList{"7"};
    QTest::newRow("signs and zeros normalised") << QByteArray("+012 -0 2147483647\n") << Box::None
                                                << QStringList{"12", "0", "2147483647"};
    QTest::newRow("every control code separates") << QByteArray("3\v4\f5\x01" "6\x1f" "7\0" "8\n", 13) << Box::None
                                                  << QStringList{"3", "4", "5", "6", "7", "8"};
    QTest::newRow("decimal point not loaded") << QByteArray("1.5 2\n") << Box::None << same;
    QTest::newRow("exponent not loaded") << QByteArray("1e3 x\n") << Box::None << same;
    QTest::newRow("lone point") << QByteArray(". 1\n") << Box::None << same;
    QTest::newRow("integer then word") << QByteArray("3 1 x\n") << Box::None << same;
    QTest::newRow("integer beyond 32 bits") << QByteArray("3 2147483648\n") << Box::None << same;
    QTest::newRow("long digit word converts") << QByteArray(70, '1') + "\n" << Box::None << same;
    QTest::newRow("number then letters") << QByteArray("12abc 1\n") << Box::ReadFailure << same;
    QTest::newRow("letters") << QByteArray("hello\n") << Box::ReadFailure << same;
    QTest::newRow("hex is no real number") << QByteArray("$1F 2\n") << Box::ReadFailure << same;
    QTest::newRow("exponent out of range") << QByteArray("1e5000\n") << Box::ReadFailure << same;
    QTest::newRow("limit loaded") << numbersLine(MaxCount) << Box::None << numbersCells(MaxCount);
    QTest::newRow("above limit") << numbersLine(MaxCount + 1) << Box::Limit << same;

    // Lines longer than the 16 MiB that are kept of them.
    constexpr qsizetype cap = TTextFile::MaxCapturedLine;
    QTest::newRow("too long, thousands of words") << QByteArray("1 ").repeated(cap) + "\n" << Box::Limit << same;
    QTest::newRow("too long, words past the limit after a bad one")
        << numbersLine(10).chopped(1) + " x " + QByteArray("1 ").repeated(cap) << Box::None << same;
    QTest::newRow("too long, few words") << numbersLine(10).chopped(1) + QByteArray(cap, ' ') + "\n"
                                         << Box::None << same;
}

void TestDataFiles::openContents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Box, box);
    QFETCH(QStringList, loaded);

    const QString file = path(QStringLiteral("data.dat"));
    writeFile(file, bytes);
    Window window;
    window.open(file);

    const QStringList boxes = box == Box::ReadFailure ? QStringList{kReadFailure + file}
                              : box == Box::Limit     ? QStringList{kLimit}
                                                      : QStringList();
    QCOMPARE(window.boxes.information, boxes);
    if (loaded.isEmpty()) {
        QCOMPARE(window.shownCells(), (QStringList{"8", "9"}));
        QCOMPARE(window.count.text(), QStringLiteral("2"));
    } else {
        QCOMPARE(window.shownCells(), loaded);
        QCOMPARE(window.count.text(), QString::number(loaded.size()));
    }
    QCOMPARE(window.log.text(), QStringLiteral("old log"));
}

void TestDataFiles::openFaults_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("missing") << "missing.dat";
    QTest::newRow("below a regular file") << "plain.txt/inside.dat";
    QTest::newRow("device") << "/dev/null";
}

// Running as root passes every permission check, so the faults are paths
// that cannot be read as a regular file at all. A FIFO must not block.
void TestDataFiles::openFaults()
{
    QFETCH(QString, name);

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    writeFile(path(QStringLiteral("plain.txt")), "1\n");

    const QString file = name.startsWith(u'/') ? name : path(name);
    Window window;
    window.open(file);
    QCOMPARE(window.boxes.information, QStringList{kReadFailure + file});
    QCOMPARE(window.shownCells(), (QStringList{"8", "9"}));

    // The next command starts clean.
    writeFile(path(QStringLiteral("good.dat")), "5 6 7\n");
    window.open(path(QStringLiteral("good.dat")));
    QCOMPARE(window.boxes.information.size(), 1);
    QCOMPARE(window.shownCells(), (QStringList{"5", "6", "7"}));
}

void TestDataFiles::openSettingsEveryClick()
{
    Window window;
    window.openDialog.filterIndex = 2;
    window.openDialog.options = 0;
    window.open(QString());
    window.openDialog.filterIndex = 3;
    window.open(QString());

    QCOMPARE(window.dialogs.shown.size(), 2);
    for (const TFileDialog &shown : window.dialogs.shown) {
        QCOMPARE(shown.filterIndex, 1);
        QVERIFY(shown.has(TFileDialog::ofPathMustExist));
        QVERIFY(shown.has(TFileDialog::ofFileMustExist));
        QCOMPARE(shown.title, QStringLiteral("Открыть файл с данными..."));
        QCOMPARE(shown.defaultExt, QString());
    }
}

void TestDataFiles::cancelDoesNothing()
{
    Window window;
    window.open(QString());
    window.save(QString());
    QVERIFY(window.boxes.information.isEmpty());
    QCOMPARE(window.shownCells(), (QStringList{"8", "9"}));
    QCOMPARE(window.count.text(), QStringLiteral("2"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestDataFiles::saveWritesRowAndLog()
{
    Window window;
    window.count.setText(QStringLiteral("3"));
    window.row.setColCount(3);
    window.row.setLeadingCells({"3", "-1", "12"});
    RunDirectExchange(window);

    const QString file = path(QStringLiteral("результаты.txt"));
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{kSaved});
    QCOMPARE(readAll(file), QByteArray(" 3 -1 12\n -1 3 12\n -1 3 12\n\nМассив отсортирован."));
}

void TestDataFiles::saveSettingsAndLastName()
{
    Window window;
    window.saveDialog.filterIndex = 1;
    window.saveDialog.options = 0;
    const QString file = path(QStringLiteral("first.txt"));
    window.save(file);
    window.save(QString());

    QCOMPARE(window.dialogs.shown.size(), 2);
    for (const TFileDialog &shown : window.dialogs.shown) {
        QCOMPARE(shown.filterIndex, 3);
        QVERIFY(shown.has(TFileDialog::ofOverwritePrompt));
        QVERIFY(shown.has(TFileDialog::ofPathMustExist));
        QCOMPARE(shown.defaultExt, QStringLiteral("txt"));
        QCOMPARE(shown.title, QStringLiteral("Сохранить результаты в файл..."));
    }
    QCOMPARE(window.dialogs.shown.at(0).fileName, QString());
    QCOMPARE(window.dialogs.shown.at(1).fileName, file);
}

void TestDataFiles::saveFailureThenSuccess()
{
    writeFile(path(QStringLiteral("plain.txt")), "x");
    Window window;
    const QStringList bad{path(QStringLiteral("no/such/folder/out.txt")), path(QStringLiteral("plain.txt/out.txt")),
                          m_dir->path()};
    for (const QString &file : bad)
        window.save(file);
    QCOMPARE(window.boxes.information,
             (QStringList{kWriteFailure + bad[0], kWriteFailure + bad[1], kWriteFailure + bad[2]}));
    QCOMPARE(readAll(path(QStringLiteral("plain.txt"))), QByteArray("x"));

    window.save(path(QStringLiteral("good.txt")));
    QCOMPARE(window.boxes.information.last(), kSaved);
    QCOMPARE(readAll(path(QStringLiteral("good.txt"))), QByteArray(" 8 9\nold log"));
}

// A write that fails half-way (here: the process may write only 4 KiB per
// file) must leave the file it would have replaced exactly as it was.
void TestDataFiles::failedSaveLeavesExistingFile()
{
    const QString file = path(QStringLiteral("keep.txt"));
    writeFile(file, "precious\n");

    Window window;
    window.count.setText(QStringLiteral("5000"));
    window.row.setColCount(5000);
    window.row.setLeadingCells(QStringList(5000, QStringLiteral("-40")));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    window.save(file);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(window.boxes.information, QStringList{kWriteFailure + file});
    QCOMPARE(readAll(file), QByteArray("precious\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

void TestDataFiles::savedFileOpensAsData()
{
    const QString file = path(QStringLiteral("roundtrip.txt"));
    Window saved;
    saved.count.setText(QStringLiteral("4"));
    saved.row.setColCount(4);
    saved.row.setLeadingCells({"5", "-3", "$1F", "12"});
    RunBinaryInsertion(saved);
    saved.save(file);

    Window opened;
    opened.open(file);
    QVERIFY(opened.boxes.information.isEmpty());
    QCOMPARE(opened.count.text(), QStringLiteral("4"));
    QCOMPARE(opened.shownCells(), (QStringList{"5", "-3", "31", "12"}));
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
