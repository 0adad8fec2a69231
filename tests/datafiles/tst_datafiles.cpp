#include "datafiles/datafiles.h"
#include "platform/countlimit.h"
#include "platform/textfile.h"
#include "sorting/sorts.h"
#include "support/filecommands.h"
#include "support/fusefolder.h"
#include "support/writefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kReadFailure = QStringLiteral("Невозможно считать данные из файла ");
const QString kWriteFailure = QStringLiteral("Невозможно записать результаты в файл ");
const QString kSaved = QStringLiteral("Результаты сохранены!");
const QString kLimit = QStringLiteral("количество элементов не должно превышать 5000");

struct Window : TFileCommands
{
    Window() { fill(QStringLiteral("2"), {"8", "9"}, QStringLiteral("old log")); }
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

// The bytes QSaveFile adds to a name for its temporary file, seen in a folder
// where it has to name that file (no unnamed temporary files); -1 when no
// such file shows.
qsizetype temporaryNameSuffix(const QString &folder)
{
    const QString name = QStringLiteral("probe");
    QSaveFile probe(folder + u'/' + name);
    if (!probe.open(QIODevice::WriteOnly))
        return -1;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    probe.cancelWriting();
    probe.commit();
    return names.size() == 1 && names.first().startsWith(name) ? names.first().size() - name.size() : -1;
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

// One number a line, as a spreadsheet exports a column.
QByteArray numbersColumn(int count)
{
    return numbersCells(count).join(u'\n').toLatin1() + '\n';
}

// The information box a command shows, if any.
enum class Box { None, ReadFailure, Limit };

// Where a save's write fails.
enum class Medium { FullDisk, FileSizeLimit };

} // namespace

Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(Medium)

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
    void openBlanksBound_data();
    void openBlanksBound();
    void openSettingsEveryClick();
    void cancelDoesNothing();

    void saveWritesRowAndLog();
    void saveEndsWithCostAfterSort_data();
    void saveEndsWithCostAfterSort();
    void saveLeavesOutOfDateLog_data();
    void saveLeavesOutOfDateLog();
    void saveSettingsAndLastName();
    void saveFailureThenSuccess();
    void failedWriteLeavesExistingFile_data();
    void failedWriteLeavesExistingFile();
    void saveRefusesOtherNodes_data();
    void saveRefusesOtherNodes();
    void saveRefusesReadOnly_data();
    void saveRefusesReadOnly();
    void saveKeepsModeGroupOwner_data();
    void saveKeepsModeGroupOwner();
    void saveThroughSymlink();
    void saveLongNames_data();
    void saveLongNames();
    void saveLongLogSlices();
    void saveCancelledKeepsOldFile();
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

// clang-format off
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

    // A column: one integer on the first line and on every other line that is not blank.
    QTest::newRow("column") << QByteArray("3\n1\n2\n") << Box::None << QStringList{"3", "1", "2"};
    QTest::newRow("column, blank lines, crlf, blanks")
        << QByteArray("\n 3\r\n\r\n\t1 \n\n\n-2\r\n\n") << Box::None << QStringList{"3", "1", "-2"};
    QTest::newRow("column, no last line feed") << QByteArray("3\n4") << Box::None << QStringList{"3", "4"};
    QTest::newRow("column, hex and signs") << QByteArray("5\n$1F\n+07\n-0x10\n") << Box::None
                                           << QStringList{"5", "31", "7", "-16"};
    QTest::newRow("column ends at byte 26") << QByteArray("3\n4\x1a" "x y\n") << Box::None << QStringList{"3", "4"};
    QTest::newRow("column, a second number on a line") << QByteArray("3\n1 2\n4\n") << Box::None
                                                       << QStringList{"3"};
    QTest::newRow("column, a word") << QByteArray("3\n1\nx\n") << Box::None << QStringList{"3"};
    QTest::newRow("column, a word at the end") << numbersColumn(20) + "конец\n" << Box::None
                                               << QStringList{"-40"};
    QTest::newRow("column, a decimal point") << QByteArray("3\n1.5\n") << Box::None << QStringList{"3"};
    QTest::newRow("column, beyond 32 bits") << QByteArray("3\n2147483648\n") << Box::None << QStringList{"3"};
    QTest::newRow("column, a line too long to be one") << "3\n" + QByteArray(5000, ' ') + "4\n" << Box::None
                                                       << QStringList{"3"};
    QTest::newRow("two on the first line, one below") << QByteArray("3 4\n5\n") << Box::None
                                                      << QStringList{"3", "4"};
    QTest::newRow("a saved one-value row and its log")
        << QByteArray(" 5\n 5\n\nМассив отсортирован.\nСравнений: 0, обменов: 0.") << Box::None
        << QStringList{"5"};
    QTest::newRow("column of 5000 lines") << numbersColumn(MaxCount) << Box::None << numbersCells(MaxCount);
    QTest::newRow("column of 5001 lines") << numbersColumn(MaxCount + 1) << Box::Limit << same;
    QTest::newRow("column of 5001 lines, a word after") << numbersColumn(MaxCount + 1) + "x\n" << Box::None
                                                        << QStringList{"-40"};
    QTest::newRow("column of a million lines") << numbersColumn(1000000) << Box::Limit << same;

    // Lines longer than the 16 MiB that are kept of them.
    constexpr qsizetype cap = TTextFile::MaxCapturedLine;
    QTest::newRow("too long, thousands of words") << QByteArray("1 ").repeated(cap) + "\n" << Box::Limit << same;
    QTest::newRow("too long, words past the limit after a bad one")
        << numbersLine(10).chopped(1) + " x " + QByteArray("1 ").repeated(cap) << Box::None << same;
    QTest::newRow("too long, few words") << numbersLine(10).chopped(1) + QByteArray(cap, ' ') + "\n"
                                         << Box::None << same;
}
// clang-format on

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

void TestDataFiles::openBlanksBound_data()
{
    // Empty: a file of `separators` bytes, zeros and a line feed, then "5 6 7".
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("separators");
    QTest::addColumn<bool>("sparse"); // the zeros a hole rather than written
    QTest::addColumn<bool>("loads");

    constexpr qint64 bound = TTextFile::MaxLeadingSeparators;
    for (const bool sparse : {false, true}) {
        const char *const kind = sparse ? "hole" : "written zeros";
        QTest::addRow("%s up to the bound", kind) << QString() << bound << sparse << true;
        QTest::addRow("%s past the bound", kind) << QString() << bound + 1 << sparse << false;
    }
    QTest::newRow("20 GiB hole") << QString() << (qint64(20) << 30) << true << false;
    // Hundreds of gigabytes of zeros before its first data; no holes to skip.
    QTest::newRow("/proc/self/pagemap") << QStringLiteral("/proc/self/pagemap") << qint64(0) << false << false;
    QTest::newRow("link to /proc/self/pagemap") << QStringLiteral("pagemap-link") << qint64(0) << false << false;
}

// A file that gives more zeros (or other separators) before its first word
// than the bound answers as a blank file does: nothing changes, no message.
// The same bytes give the same answer whether they are stored or a hole.
void TestDataFiles::openBlanksBound()
{
    QFETCH(QString, file);
    QFETCH(qint64, separators);
    QFETCH(bool, sparse);
    QFETCH(bool, loads);

    if (file.isEmpty()) {
        file = path(QStringLiteral("zeros.dat"));
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const auto closeFd = qScopeGuard([fd] { ::close(fd); });
        if (!sparse) {
            const QByteArray block(1024 * 1024, '\0');
            for (qint64 left = separators - 1; left > 0; left -= block.size())
                QVERIFY(::write(fd, block.constData(), size_t(std::min<qint64>(left, block.size()))) > 0);
        }
        QCOMPARE(::pwrite(fd, "\n5 6 7\n", 7, off_t(separators - 1)), ssize_t(7));
        if (sparse) {
            struct stat info;
            QCOMPARE(::fstat(fd, &info), 0);
            QVERIFY2(qint64(info.st_blocks) * 512 < separators, "the file system stores the hole");
        }
    } else if (!file.startsWith(u'/')) {
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), path(file)));
        file = path(file);
    }

    Window window;
    window.open(file);
    QCOMPARE(window.boxes.information, QStringList());
    QCOMPARE(window.shownCells(), loads ? QStringList({"5", "6", "7"}) : QStringList({"8", "9"}));
    QCOMPARE(window.count.text(), loads ? QStringLiteral("3") : QStringLiteral("2"));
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
    QCOMPARE(readAll(file), QByteArray(" 3 -1 12\n -1 3 12\n -1 3 12\n\nМассив отсортирован.\n"
                                       "Сравнений: 3, обменов: 2."));
}

void TestDataFiles::saveEndsWithCostAfterSort_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QByteArray>("lastLine");

    QTest::newRow("direct exchange") << true << QByteArray("Сравнений: 3, обменов: 2.");
    QTest::newRow("binary insertion") << false << QByteArray("Сравнений: 3, сдвигов: 2.");
}

// The cost is the file's last line, after the log's notice; everything before
// it is what the file held without it, so the file still opens as data. A log
// that no sort wrote gets no such line.
void TestDataFiles::saveEndsWithCostAfterSort()
{
    QFETCH(bool, direct);
    QFETCH(QByteArray, lastLine);

    Window window;
    window.fill(QStringLiteral("3"), {"3", "1", "2"}, QString());
    if (direct)
        RunDirectExchange(window);
    else
        RunBinaryInsertion(window);
    const QByteArray log = window.log.text().toUtf8().replace('\r', '\n');

    const QString file = path(QStringLiteral("sorted.txt"));
    window.save(file);
    QCOMPARE(readAll(file), " 3 1 2\n" + log + '\n' + lastLine);

    Window opened;
    opened.open(file);
    QCOMPARE(opened.shownCells(), (QStringList{"3", "1", "2"}));

    window.log.setText(QString());
    window.save(file);
    QCOMPARE(readAll(file), QByteArray(" 3 1 2\n"));
}

// clang-format off
void TestDataFiles::saveLeavesOutOfDateLog_data()
{
    QTest::addColumn<QString>("count"); // after the sort
    QTest::addColumn<QStringList>("cells"); // after the sort
    QTest::addColumn<QByteArray>("saved");

    const QByteArray log = " 1 3 2\n 1 2 3\n\nМассив отсортирован.\nСравнений: 3, обменов: 2.";
    QTest::newRow("current") << "3" << QStringList{"3", "1", "2"} << " 3 1 2\n" + log;
    QTest::newRow("a cell changed") << "3" << QStringList{"3", "1", "7"} << QByteArray(" 3 1 7\n");
    QTest::newRow("a cell changed and back") << "3" << QStringList{"3", "1", "2"} << " 3 1 2\n" + log;
    QTest::newRow("the count changed") << "4" << QStringList{"3", "1", "2"} << QByteArray(" 3 1 2\n");
    QTest::newRow("a column more") << "3" << QStringList{"3", "1", "2", "5"} << QByteArray(" 3 1 2 5\n");
}
// clang-format on

// The row is saved as it stands; a log made from other data is left out, with
// its cost, so the file never puts one array's log under another.
void TestDataFiles::saveLeavesOutOfDateLog()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, saved);

    Window window;
    window.fill(QStringLiteral("3"), {"3", "1", "2"}, QString());
    RunDirectExchange(window);
    window.count.setText(count);
    window.row.setColCount(qint32(cells.size()));
    window.row.setCell(2, QStringLiteral("7"));
    window.row.setLeadingCells(cells);

    const QString file = path(QStringLiteral("урок.txt"));
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{kSaved});
    QCOMPARE(readAll(file), saved);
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

void TestDataFiles::failedWriteLeavesExistingFile_data()
{
    QTest::addColumn<Medium>("medium");
    QTest::addColumn<qint64>("sizeLimit"); // for FileSizeLimit
    QTest::addColumn<int>("cells");

    // Short saves fit in the save file's buffer, so that only the last
    // flush before the commit meets the failure.
    QTest::newRow("short save, full disk") << Medium::FullDisk << qint64(0) << 2;
    QTest::newRow("long save, full disk") << Medium::FullDisk << qint64(0) << MaxCount;
    QTest::newRow("short save, size limit 0") << Medium::FileSizeLimit << qint64(0) << 2;
    QTest::newRow("short save, size limit 1 KiB") << Medium::FileSizeLimit << qint64(1024) << 400;
    QTest::newRow("long save, size limit 4 KiB") << Medium::FileSizeLimit << qint64(4096) << MaxCount;
}

// A write that fails at any point must be reported and must leave the file it
// would have replaced exactly as it was, with nothing else left behind.
void TestDataFiles::failedWriteLeavesExistingFile()
{
    QFETCH(Medium, medium);
    QFETCH(qint64, sizeLimit);
    QFETCH(int, cells);

    QString folder = m_dir->path();
    TFullDisk disk;
    if (medium == Medium::FullDisk) {
        folder = path(QStringLiteral("small"));
        if (const QString why = disk.mount(folder); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const QString file = folder + QStringLiteral("/keep.txt");
    writeFile(file, "precious\n");
    if (medium == Medium::FullDisk)
        QVERIFY(disk.fill());

    Window window;
    window.count.setText(QString::number(cells));
    window.row.setColCount(cells);
    window.row.setLeadingCells(QStringList(cells, QStringLiteral("-40")));

    if (medium == Medium::FileSizeLimit) {
        const TFileSizeLimit limit(sizeLimit);
        QVERIFY(limit.limited());
        window.save(file);
    } else {
        window.save(file);
    }

    QCOMPARE(window.boxes.information, QStringList{kWriteFailure + file});
    QCOMPARE(readAll(file), QByteArray("precious\n"));
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeOne(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{"keep.txt"});
}

void TestDataFiles::saveRefusesOtherNodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");

    for (const bool link : {false, true}) {
        for (const char *kind : {"fifo", "socket", "device"})
            QTest::addRow("%s%s", kind, link ? " behind a link" : "") << QString::fromLatin1(kind) << link;
    }
}

// Never opened for writing (a FIFO without a reader would block the program)
// and never replaced by a regular file.
void TestDataFiles::saveRefusesOtherNodes()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);

    const QString node = path(kind);
    const QByteArray name = QFile::encodeName(node);
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&socketFd] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    mode_t type = 0;
    if (kind == u"fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
        type = S_IFIFO;
    } else if (kind == u"socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(socketFd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        type = S_IFSOCK;
    } else {
        // A node of its own with the numbers of /dev/null, never the system's.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device node can be made here (needs root)");
        type = S_IFCHR;
    }
    const QString target = throughLink ? path(QStringLiteral("link.txt")) : node;
    if (throughLink)
        QVERIFY(QFile::link(node, target));

    Window window;
    window.save(target);
    QCOMPARE(window.boxes.information, QStringList{kWriteFailure + target});
    struct stat info;
    QCOMPARE(::lstat(name.constData(), &info), 0);
    QCOMPARE(info.st_mode & S_IFMT, type);
    if (throughLink)
        QVERIFY(QFileInfo(target).isSymLink());
}

void TestDataFiles::saveRefusesReadOnly_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("read for all") << 0444;
    QTest::newRow("owner reads and runs") << 0500;
    QTest::newRow("others may write") << 0466;
}

// A file without its owner's write permission is left alone, also by root,
// whom the system would let replace it.
void TestDataFiles::saveRefusesReadOnly()
{
    QFETCH(int, mode);

    const QString file = path(QStringLiteral("readonly.txt"));
    writeFile(file, "precious\n");
    const QByteArray name = QFile::encodeName(file);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    Window window;
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{kWriteFailure + file});
    QCOMPARE(readAll(file), QByteArray("precious\n"));
    struct stat info;
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), mode);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"readonly.txt"});
}

void TestDataFiles::saveKeepsModeGroupOwner_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("owner only") << 0600;
    QTest::newRow("group reads") << 0640;
    QTest::newRow("everyone writes") << 0666;
    QTest::newRow("set-group-ID") << 02660;
}

// As an editor that saves atomically: the replacement gets the old file's
// permission bits and group, and, when the program runs as root, its owner.
void TestDataFiles::saveKeepsModeGroupOwner()
{
    QFETCH(int, mode);

    const QString file = path(QStringLiteral("kept.txt"));
    writeFile(file, "old\n");
    const QByteArray name = QFile::encodeName(file);
    const bool root = ::geteuid() == 0;
    // Root can give the file any owner and group; a user only a group of theirs.
    const uid_t owner = root ? 4321 : ::geteuid();
    gid_t group = root ? 4322 : ::getegid();
    if (!root) {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != ::getegid())
                group = groups[i];
    }
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    Window window;
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{kSaved});
    QCOMPARE(readAll(file), QByteArray(" 8 9\nold log"));
    struct stat info;
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), mode);
    QCOMPARE(info.st_gid, group);
    QCOMPARE(info.st_uid, owner);
}

// A symbolic link stays a link; the file it points to gets the results.
void TestDataFiles::saveThroughSymlink()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    const QString target = path(QStringLiteral("sub/target.txt"));
    writeFile(target, "old\n");
    const QString link = path(QStringLiteral("link.txt"));
    QVERIFY(QFile::link(QStringLiteral("sub/target.txt"), link));

    Window window;
    window.save(link);
    QCOMPARE(window.boxes.information, QStringList{kSaved});
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readAll(target), QByteArray(" 8 9\nold log"));
}

// clang-format off
void TestDataFiles::saveLongNames_data()
{
    QTest::addColumn<bool>("unnamedTemporary"); // the folder's file system has O_TMPFILE
    QTest::addColumn<bool>("existing");         // the name is that of a file already there
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("saved");

    // No name may exceed 255 bytes. A named temporary file beside the target
    // has the target's name and seven more bytes. An unnamed one needs no
    // name to be written, but to replace a file it is first given such a name.
    for (const bool unnamed : {true, false}) {
        for (const bool existing : {false, true}) {
            for (const int bytes : {248, 249, 255})
                QTest::addRow("%s, %s, %d bytes", unnamed ? "unnamed temporary" : "named temporary",
                              existing ? "replaced" : "new", bytes)
                    << unnamed << existing << bytes << (bytes <= 248 || (unnamed && !existing));
        }
    }
}
// clang-format on

// A name too long for the temporary file it needs cannot be saved; the save
// says so and a file of that name is never lost.
void TestDataFiles::saveLongNames()
{
    QFETCH(bool, unnamedTemporary);
    QFETCH(bool, existing);
    QFETCH(int, bytes);
    QFETCH(bool, saved);

    TFuseFolder fuse;
    QString folder = m_dir->path();
    if (!unnamedTemporary) {
        if (const QString why = fuse.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        folder = fuse.path();
    }
    const int probe = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe >= 0)
        ::close(probe);
    if ((probe >= 0) != unnamedTemporary)
        QSKIP(unnamedTemporary ? "the temporary folder's file system has no unnamed temporary files"
                               : "the FUSE folder has unnamed temporary files");
    // The bound of 248 bytes stands on Qt's private naming of that file.
    if (!unnamedTemporary) {
        const qsizetype suffix = temporaryNameSuffix(folder);
        QVERIFY2(suffix == 7, qPrintable(QStringLiteral("QSaveFile names its temporary file with %1 more bytes, not "
                                                        "the seven this Qt (6.4) adds: the bound changed with Qt")
                                             .arg(suffix)));
    }

    // Cyrillic letters are two bytes each in UTF-8.
    const QString name = QString(bytes / 2, QChar(u'ж')) + QString(bytes % 2, QChar(u'x'));
    QCOMPARE(QFile::encodeName(name).size(), bytes);
    const QString file = folder + u'/' + name;
    if (existing)
        writeFile(file, "precious\n");

    Window window;
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{saved ? kSaved : kWriteFailure + file});
    const QByteArray before = existing ? QByteArray("precious\n") : QByteArray("<unreadable>");
    QCOMPARE(readAll(file), saved ? QByteArray(" 8 9\nold log") : before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), saved || existing ? QStringList{name} : QStringList());
}

// The log is written a slice at a time: a slice boundary must never split a
// surrogate pair or lose a line break.
void TestDataFiles::saveLongLogSlices()
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString log;
    for (int i = 0; i < 5; ++i)
        log += QString(65535 - i, QChar(u'a')) + face + QChar(u'\r') + QStringLiteral("Массив");
    Window window;
    window.log.setText(log);
    const QString file = path(QStringLiteral("long.txt"));
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{kSaved});
    QString expected = log;
    expected.replace(QChar(u'\r'), QChar(u'\n'));
    QVERIFY(readAll(file) == " 8 9\n" + expected.toUtf8());
}

// A save goes a line at a time; cancelled, it gives up at the next line and
// leaves the old file exactly as it was, nothing beside it and no box.
void TestDataFiles::saveCancelledKeepsOldFile()
{
    QStringList cells;
    for (int v = 50; v > 0; --v)
        cells << QString::number(v);
    Window window;
    window.count.setText(QStringLiteral("50"));
    window.row.setColCount(50);
    window.row.setLeadingCells(cells);
    RunDirectExchange(window);
    const QString file = path(QStringLiteral("урок.txt"));
    writeFile(file, "old\n");

    window.work.cancel = true;
    window.save(file);
    QVERIFY(window.boxes.information.isEmpty());
    QCOMPARE(readAll(file), QByteArray("old\n"));
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
    QCOMPARE(window.work.texts, QStringList{QStringLiteral("Сохранение результатов в файл урок.txt")});
    // Told at its first line, it wrote no other.
    QCOMPARE(window.work.lastSteps->done.load(), 1);

    // Not cancelled, every line is a step: the row, 49 passes, the empty
    // line, the notice and the cost.
    window.work.cancel = false;
    window.save(file);
    QCOMPARE(window.boxes.information, QStringList{kSaved});
    QCOMPARE(window.work.lastSteps->total, 53);
    QCOMPARE(window.work.lastSteps->done.load(), 53);
    QVERIFY(readAll(file).startsWith(" 50 49 48"));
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
