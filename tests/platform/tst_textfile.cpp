/*
 * Tests TTextFile and CheckNumberFile, which find the first word of a text file, check that it is
 * a number and keep the line it stands on as a TFirstLine, cut at a size limit. Most tests write a
 * small file into the shared temporary folder, then either walk it step by step (open, readNumber,
 * skipLine or skipKeptLine, close, then the kept results) or make one CheckNumberFile call, and
 * compare the result code, number and kept line with the row. Others cover failed opens, read
 * errors, sparse files, reading on line by line after the check, cancelling, and file names that
 * are not valid UTF-8.
 */
#include "platform/textfile.h"
#include "platform/filenames.h"
#include "support/procself.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<TFirstLine>)
Q_DECLARE_METATYPE(long double)

namespace {

using Line = std::optional<TFirstLine>;

Line whole(const QByteArray &bytes)
{
    return TFirstLine{bytes, false};
}

// A kept line cut at the size limit; whole marks one kept entire.
Line cut(const QByteArray &bytes)
{
    return TFirstLine{bytes, true};
}

// Byte literals that may hold NULs.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N - 1 drops the literal's terminating NUL and passes the length, so NULs inside the literal
    // stay in the array.
    return QByteArray(text, qsizetype(N - 1));
}

// The bytes this process has had from read calls so far, as the kernel
// counts them; -1 where /proc does not say.
qint64 bytesRead()
{
    bool ok = false;
    const qint64 bytes = ProcSelfField(QStringLiteral("io"), "rchar").toLongLong(&ok);
    // A field that does not parse as a number gives -1, which holes() takes as a kernel that does
    // not count reads.
    return ok ? bytes : -1;
}

void compareLine(const Line &actual, const Line &expected)
{
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(actual->cut, expected->cut);
        QCOMPARE(actual->bytes, expected->bytes);
    }
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void read_data();
    void read();
    void pointUnderCommaLocale();
    void openFailures_data();
    void openFailures();
    void readErrorIsNoEnd();
    void keptLineStopsAtCut();
    void holes_data();
    void holes();
    void fileThatNeverAnswers();
    void followingLines_data();
    void followingLines();
    void followingLinesCancelled();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();

private:
    QString writeFile(const QByteArray &contents);

    // One folder shared by every test: it holds the fixtures made in initTestCase and each file
    // the tests write.
    QTemporaryDir m_dir;
    int m_fileCount = 0;
};

// Makes the fixtures openFailures uses: a folder, a fifo no one writes to, and plain.txt holding 1
// and a line feed, which also serves as the good file opened after each failure.
void TestTextFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QCOMPARE(plain.write("1\n"), qint64(2));
}

QString TestTextFile::writeFile(const QByteArray &contents)
{
    const QString path = m_dir.filePath(QStringLiteral("data%1.txt").arg(++m_fileCount));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// clang-format off
void TestTextFile::read_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("result");
    QTest::addColumn<Line>("line");
    QTest::addColumn<bool>("number");
    QTest::addColumn<long double>("value");

    // ok rows read a number and keep its line whole; none rows have no word at all, so no number
    // and no line, yet TextFileOk; bad rows have a first word that is not a number.
    const auto ok = [](const char *name, const QByteArray &contents, const QByteArray &line, long double value) {
        QTest::newRow(name) << contents << int(TextFileOk) << whole(line) << true << value;
    };
    const auto none = [](const char *name, const QByteArray &contents) {
        QTest::newRow(name) << contents << int(TextFileOk) << Line() << false << 0.0L;
    };
    const auto bad = [](const char *name, const QByteArray &contents) {
        QTest::newRow(name) << contents << int(TextFileInvalidNumber) << Line() << false << 0.0L;
    };

    none("empty", QByteArray());
    none("blank lines only", bytes(" \n\t\r\n  \n"));
    none("text end first", bytes("\x1a" "abc 5\n"));
    none("text end after blanks", bytes("  \n\t\x1a" "7\n"));
    ok("text end in word", bytes("12\x1a" "ab\n"), QByteArray("12"), 12);
    ok("text end later on line", bytes("7 x\x1a" "more\n5"), QByteArray("7 x"), 7);
    ok("integers", bytes("3 1 2\n9\n"), QByteArray("3 1 2"), 3);
    ok("negative with exponent", bytes("-12.5e3\n"), QByteArray("-12.5e3"), -12500);
    // The digits on either side of the point, or before the exponent, may be missing: .5, 5., a
    // lone point, e5 and +. all read, the last three as 0, while a sign, an e or an exponent with
    // no digits is rejected.
    ok("no integer part", bytes(".5"), QByteArray(".5"), 0.5L);
    ok("no fraction digits", bytes("5."), QByteArray("5."), 5);
    ok("lone point", bytes(".\n"), QByteArray("."), 0);
    ok("exponent alone", bytes("e5\n"), QByteArray("e5"), 0);
    ok("sign and point", bytes("+.\n"), QByteArray("+."), 0);
    ok("upper exponent signed", bytes("2.5E-1\n"), QByteArray("2.5E-1"), 0.25L);
    // The value is a long double: 1.1e4932 still fits and 1e400 is kept though beyond double,
    // 1.2e4932 and 1e5000 overflow and are rejected, and 1e-5000 underflows to 0 and is accepted.
    ok("largest extended", bytes("1.1e4932\n"), QByteArray("1.1e4932"), 1.1e4932L);
    ok("beyond double", bytes("1e400\n"), QByteArray("1e400"), 1e400L);
    ok("underflow", bytes("1e-5000\n"), QByteArray("1e-5000"), 0);
    bad("plus alone", bytes("+\n"));
    bad("minus alone", bytes("-\n"));
    bad("e alone", bytes("e\n"));
    bad("exponent without digits", bytes("1e\n"));
    bad("exponent sign without digits", bytes("1e+\n"));
    bad("letters after number", bytes("12abc\n"));
    bad("letters", bytes("abc\n"));
    bad("two points", bytes("1.2.3\n"));
    bad("comma", bytes("1,5\n"));
    bad("two signs", bytes("+-1\n"));
    bad("fractional exponent", bytes("1e5.0\n"));
    bad("hexadecimal", bytes("0x10\n"));
    bad("infinity", bytes("inf\n"));
    bad("not a number", bytes("nan\n"));
    bad("high byte glued to number", bytes("\xa0" "5\n"));
    bad("overflow", bytes("1e5000\n"));
    bad("negative overflow", bytes("-1e5000\n"));
    bad("just beyond extended", bytes("1.2e4932\n"));

    // The first 64 of the 70 digits of 1234567890 repeated seven times: only a word's first 64
    // bytes are read as the number, so a 70-digit word gives the value of its first 64, and a 65th
    // byte that is not a digit spoils nothing.
    const QByteArray digits64 = QByteArray("1234567890").repeated(7).left(64);
    const long double value64 = 1234567890123456789012345678901234567890123456789012345678901234.0L;
    ok("word cut at 64", QByteArray("1234567890").repeated(7) + "\n", QByteArray("1234567890").repeated(7), value64);
    ok("65th byte would spoil it", digits64 + "x 1\n", digits64 + "x 1", value64);
    bad("first 64 bytes spoilt", "x" + digits64 + "\n");
    ok("tab then text", bytes("42\tapples and pears\n9\n"), QByteArray("42\tapples and pears"), 42);
    // Only the line feed ends a line, so the carriage return before it stays in the kept line.
    ok("crlf", bytes("8 9\r\n10\r\n"), QByteArray("8 9\r"), 8);
    ok("blank lines and indent", bytes("\n \r\n  3 1 2\r\n4 5\n"), QByteArray("  3 1 2\r"), 3);
    // NUL and other control bytes count as blanks before the first word, and the kept line keeps
    // them: the first line holds only such bytes, the second keeps its NUL, space and byte 7
    // before the 6 and byte 127 after it.
    ok("nul and controls first", bytes("\0\x01\x1f\n\0 \x07" "6 \x7f\n"), bytes("\0 \x07" "6 \x7f"), 6);

    // A UTF-8 byte-order mark opens the file only: nowhere else is it one.
    ok("byte-order mark", bytes("\xef\xbb\xbf" "3 1 2\r\n"), QByteArray("3 1 2\r"), 3);
    ok("mark, then blank lines", bytes("\xef\xbb\xbf" "\r\n 7\r\n"), QByteArray(" 7\r"), 7);
    none("mark alone", bytes("\xef\xbb\xbf"));
    bad("mark after a blank", bytes(" \xef\xbb\xbf" "3\n"));
    bad("mark twice", bytes("\xef\xbb\xbf\xef\xbb\xbf" "3\n"));
    bad("half a mark", bytes("\xef\xbb" "3\n"));
    ok("mark before a chunk of blank lines", "\xef\xbb\xbf" + QByteArray(TTextFile::BufferSize, '\n') + "77\n",
       QByteArray("77"), 77);

    // Chunk boundaries and long stretches.
    constexpr qsizetype chunk = TTextFile::BufferSize;
    ok("megabytes of blanks", QByteArray(" \t\r\n").repeated(768 * 1024) + "  42 7\n", QByteArray("  42 7"), 42);
    ok("indent across chunks", QByteArray(200000, ' ') + "9 1\n", QByteArray(200000, ' ') + "9 1", 9);
    // chunk - 3 line feeds put 123.25 across the first boundary with three bytes in the first
    // chunk; the next rows put 77 at the very start of the second chunk, then as the last two
    // bytes of the first.
    ok("word straddles chunks", QByteArray(chunk - 3, '\n') + "123.25 x\n", QByteArray("123.25 x"), 123.25L);
    ok("word starts a chunk", QByteArray(chunk, '\n') + "77\n", QByteArray("77"), 77);
    ok("word ends a chunk", QByteArray(chunk - 2, '\n') + "77 1\n", QByteArray("77 1"), 77);
    // The 67-digit word starts 10 bytes before the boundary; its number is still that of the first
    // 64 digits, and the whole word stays in the kept line.
    ok("cut word straddles chunks", QByteArray(chunk - 10, '\n') + digits64 + "567\nx",
       digits64 + "567", value64);
    ok("line tail across chunks", "5 " + QByteArray(2 * chunk + 5, 'x') + "\n12\n", "5 " + QByteArray(2 * chunk + 5, 'x'),
       5);
    none("text end in a later chunk", QByteArray(chunk + 10, ' ') + "\x1a" "5\n");

    // The kept line has a size limit; the number check does not.
    constexpr qsizetype cap = TTextFile::MaxCapturedLine;
    // cap - 1 spaces and the 5 make a line of exactly cap bytes, still kept whole; one more space
    // cuts it to cap spaces, leaving the 5 out of the kept line although it is read.
    ok("line at the limit", QByteArray(cap - 1, ' ') + "5\n", QByteArray(cap - 1, ' ') + "5", 5);
    const auto okCut = [](const char *name, const QByteArray &contents, const QByteArray &kept, long double value) {
        QTest::newRow(name) << contents << int(TextFileOk) << cut(kept) << true << value;
    };
    okCut("one byte beyond the limit", QByteArray(cap, ' ') + "5\n", QByteArray(cap, ' '), 5);
    // 5, a space and cap x's make cap + 2 bytes; the kept part is the first cap of them: 5, the
    // space and cap - 2 x's.
    okCut("tail beyond the limit", "5 " + QByteArray(cap, 'x') + "\n", "5 " + QByteArray(cap - 2, 'x'), 5);
    // The cut falls inside one of the 123 groups, so the kept part ends with the 12 of a group.
    okCut("cut inside a word", "7 " + QByteArray("123 ").repeated(cap / 4 + 2) + "\n8",
          "7 " + QByteArray("123 ").repeated(cap / 4).chopped(2), 7);
    ok("long blank line before", QByteArray(cap + 1, ' ') + "\n6\n", QByteArray("6"), 6);
}
// clang-format on

void TestTextFile::read()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, result);
    QFETCH(Line, line);
    QFETCH(bool, number);
    QFETCH(long double, value);

    // Walks one file through the object, calling skipLine only when the number was read, and
    // checks that hasNumber, number and firstWordLine still answer after close; CheckNumberFile
    // must then give the same outcome in one call.
    const QString path = writeFile(contents);
    TTextFile file;
    QCOMPARE(file.open(path), TextFileOk);
    QCOMPARE(int(file.readNumber()), result);
    if (result == TextFileOk)
        QCOMPARE(file.skipLine(), TextFileOk);
    file.close();
    QCOMPARE(file.hasNumber(), number);
    // The number must equal the expected long double exactly; when it does not, the message prints
    // both with %Lg.
    QVERIFY2(file.number() == value, qPrintable(QString::asprintf("read %Lg, expected %Lg", file.number(), value)));
    compareLine(file.firstWordLine(), line);

    // Starts from a stale line so the call is seen to clear the result when the row expects no
    // line.
    Line checked = whole("stale");
    QCOMPARE(int(CheckNumberFile(path, &checked)), result);
    compareLine(checked, line);
}

void TestTextFile::pointUnderCommaLocale()
{
    // Saves the C locale's name so the guard puts it back however the test ends, a skip included.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    const auto restore = qScopeGuard([&saved] { std::setlocale(LC_ALL, saved.constData()); });
    bool commaLocale = false;
    // Takes the first of these locales that exists and really has a decimal comma; reading must
    // still take 1.5 with a point and reject 1,5 whatever the C locale says.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale)
        QSKIP("no locale with a decimal comma is installed");

    TTextFile file;
    QCOMPARE(file.open(writeFile("1.5\n")), TextFileOk);
    QCOMPARE(file.readNumber(), TextFileOk);
    QCOMPARE(double(file.number()), 1.5);
    QCOMPARE(CheckNumberFile(writeFile("1,5\n"), nullptr), TextFileInvalidNumber);
}

void TestTextFile::openFailures_data()
{
    QTest::addColumn<QString>("path");

    const QString plain = m_dir.filePath(QStringLiteral("plain.txt"));
    // Each path must make open fail, including the fifo, which has no writer, and the device
    // /dev/null.
    QTest::newRow("folder") << m_dir.filePath(QStringLiteral("folder"));
    QTest::newRow("fifo without writer") << m_dir.filePath(QStringLiteral("fifo"));
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.txt"));
    QTest::newRow("device") << QStringLiteral("/dev/null");
    QTest::newRow("below a regular file") << plain + QStringLiteral("/x");
    QTest::newRow("nul inside name") << plain + QChar(u'\0') + QStringLiteral("x");
    QTest::newRow("empty name") << QString();
}

void TestTextFile::openFailures()
{
    QFETCH(QString, path);

    TTextFile file;
    // After a failed open every further call reports TextFileNotOpen, no line is kept, and closing
    // twice is allowed.
    QCOMPARE(file.open(path), TextFileOpenFailed);
    QCOMPARE(file.readNumber(), TextFileNotOpen);
    QCOMPARE(file.skipLine(), TextFileNotOpen);
    QVERIFY(!file.firstWordLine());
    file.close();
    file.close();

    Line checked = whole("stale");
    QCOMPARE(CheckNumberFile(path, &checked), TextFileOpenFailed);
    QVERIFY(!checked);

    // The failure leaves nothing behind for the next file.
    QCOMPARE(file.open(m_dir.filePath(QStringLiteral("plain.txt"))), TextFileOk);
    QCOMPARE(file.readNumber(), TextFileOk);
    QCOMPARE(double(file.number()), 1.0);
    QCOMPARE(file.skipLine(), TextFileOk);
    compareLine(file.firstWordLine(), whole("1"));
}

void TestTextFile::readErrorIsNoEnd()
{
    // Reading this process's memory from address 0 fails with EIO, although
    // the file itself is a regular one.
    const QString path = QStringLiteral("/proc/self/mem");
    TTextFile file;
    if (file.open(path) != TextFileOk)
        QSKIP("/proc/self/mem cannot be opened here");

    // A read error must come back as TextFileReadError from each call, not as an end of text,
    // which would give TextFileOk with no number.
    QCOMPARE(file.readNumber(), TextFileReadError);
    QVERIFY(!file.hasNumber());
    QCOMPARE(file.skipLine(), TextFileReadError);
    QVERIFY(!file.firstWordLine());
    QCOMPARE(CheckNumberFile(path, nullptr), TextFileReadError);
}

// Whatever lies beyond the kept part of the first number's line is not read:
// the next read starts right at the cut, in the middle of the line.
void TestTextFile::keptLineStopsAtCut()
{
    constexpr qsizetype cap = TTextFile::MaxCapturedLine;
    TTextFile file;
    // The line runs cap + 4 * BufferSize bytes past the 5 and its space; after skipKeptLine the
    // next readNumber starts among the x's and finds an invalid number.
    QCOMPARE(file.open(writeFile("5 " + QByteArray(cap + 4 * TTextFile::BufferSize, 'x') + "\n12\n")), TextFileOk);
    QCOMPARE(file.readNumber(), TextFileOk);
    QCOMPARE(file.skipKeptLine(), TextFileOk);
    compareLine(file.firstWordLine(), cut("5 " + QByteArray(cap - 2, 'x')));
    QCOMPARE(file.readNumber(), TextFileInvalidNumber);
}

Q_DECLARE_METATYPE(QList<qint64>)

// clang-format off
void TestTextFile::holes_data()
{
    // The file is made of pieces written at offsets; what lies between them
    // is a hole, which reads as zeros.
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Line>("line");

    constexpr qint64 mib = 1024 * 1024;
    constexpr qsizetype cap = TTextFile::MaxCapturedLine;
    // 5 and a space at offset 0 and 6\n7\n at mib + 2 leave a hole of exactly mib zeros, all kept
    // in the line; in the next row the hole runs from byte 1 to 3 * mib, so 3 * mib - 1 zeros open
    // the first word's line.
    QTest::newRow("hole inside the line") << QList<qint64>{0, mib + 2} << QList<QByteArray>{"5 ", "6\n7\n"}
                                          << mib + 6 << whole("5 " + QByteArray(mib, '\0') + "6");
    QTest::newRow("hole before the first word") << QList<qint64>{0, 3 * mib} << QList<QByteArray>{"\n", "9 1\n"}
                                                << 3 * mib + 4
                                                << whole(QByteArray(3 * mib - 1, '\0') + "9 1");
    // Only two bytes are written and ftruncate extends the file to 20 MiB, so the line is cut at
    // cap: 5, the space and cap - 2 zeros.
    QTest::newRow("hole to the end") << QList<qint64>{0} << QList<QByteArray>{"5 "} << 20 * mib
                                     << cut("5 " + QByteArray(cap - 2, '\0'));
    // Past the bound on separators before the first word the file reads as
    // blank; holes count as the zeros they read as.
    constexpr qint64 bound = TTextFile::MaxLeadingSeparators;
    QTest::newRow("hole up to the bound before the word") << QList<qint64>{bound} << QList<QByteArray>{"8\n"}
                                                          << bound + 2 << cut(QByteArray(cap, '\0'));
    QTest::newRow("hole and a line end past the bound") << QList<qint64>{bound} << QList<QByteArray>{"\n8\n"}
                                                        << bound + 3 << Line();
    QTest::newRow("gigabyte hole before the word") << QList<qint64>{1024 * mib} << QList<QByteArray>{"8\n"}
                                                   << 1024 * mib + 2 << Line();
}
// clang-format on

// Holes are passed over without reading them, but their zeros still count:
// they are separators and part of the line.
void TestTextFile::holes()
{
    QFETCH(QList<qint64>, offsets);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(qint64, size);
    QFETCH(Line, line);

    const QString path = m_dir.filePath(QStringLiteral("sparse%1.dat").arg(++m_fileCount));
    // Pieces go in with pwrite at their offsets and ftruncate sets the size, so the gaps are never
    // written; the descriptor stays open for the fstat below and the guard closes it when the test
    // ends.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    for (qsizetype i = 0; i < pieces.size(); ++i)
        QCOMPARE(::pwrite(fd, pieces[i].constData(), size_t(pieces[i].size()), off_t(offsets[i])),
                 ssize_t(pieces[i].size()));
    QCOMPARE(::ftruncate(fd, off_t(size)), 0);

    // rchar counts the bytes this process's read calls return, so the difference around the call
    // is what CheckNumberFile read.
    const qint64 before = bytesRead();
    QVERIFY2(before >= 0, "no rchar in /proc/self/io: this kernel does not count the bytes read");
    Line checked;
    QCOMPARE(CheckNumberFile(path, &checked), TextFileOk);
    const qint64 read = bytesRead() - before;
    compareLine(checked, line);
    // Each piece of data is read in at most two buffers or blocks, whichever
    // is larger (it may cross the end of one); the holes are not read at all.
    struct stat info;
    QCOMPARE(::fstat(fd, &info), 0);
    // For example, with two pieces and a block size of 4096 above the buffer size, at most 2 *
    // 4096 * 2 = 16384 bytes may be read, however large the holes are.
    const qint64 allowed = 2 * std::max(qint64(TTextFile::BufferSize), qint64(info.st_blksize)) * pieces.size();
    QVERIFY2(
        read <= allowed,
        qPrintable(QStringLiteral("%1 bytes read of a file of %2, more than %3").arg(read).arg(size).arg(allowed)));
}

// A regular file whose read would wait for ever: the trace pipe of a fresh
// tracing instance, which nobody else reads or writes.
void TestTextFile::fileThatNeverAnswers()
{
    if (::geteuid() != 0)
        QSKIP("mounting tracefs needs root");
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QByteArray root = QFile::encodeName(mountPoint.path());
    if (::mount("nodev", root.constData(), "tracefs", 0, nullptr) != 0)
        QSKIP("tracefs cannot be mounted here");
    const QByteArray instance = root + "/instances/sortdemo-test";
    // Made only after the mount worked, it removes the instance and unmounts; mountPoint is
    // declared before it, so its folder is removed only after the unmount.
    const auto cleanUp = qScopeGuard([&] {
        ::rmdir(instance.constData());
        ::umount(root.constData());
    });
    if (::mkdir(instance.constData(), 0700) != 0)
        QSKIP("no tracing instance can be made here");

    const QString pipe = QFile::decodeName(instance + "/trace_pipe");
    const QString link = m_dir.filePath(QStringLiteral("link-to-trace-pipe"));
    // Opened through a link in the test folder; open must succeed, and readNumber and
    // CheckNumberFile must both give TextFileReadError.
    QVERIFY(QFile::link(pipe, link));
    TTextFile file;
    QCOMPARE(file.open(link), TextFileOk);
    QCOMPARE(file.readNumber(), TextFileReadError);
    file.close();
    QCOMPARE(CheckNumberFile(link, nullptr), TextFileReadError);
}

// clang-format off
void TestTextFile::followingLines_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qsizetype>("limit");
    // The lines after the first number's line, as readLine gives them, up to
    // the end of the text.
    QTest::addColumn<QList<Line>>("lines");

    constexpr qsizetype big = 4096;
    // limit is passed to readLine; 4096 exceeds every line in these rows, so only the last two
    // rows can cut.
    QTest::newRow("none") << QByteArray("1\n") << big << QList<Line>{};
    QTest::newRow("none, no line feed") << QByteArray("1") << big << QList<Line>{};
    QTest::newRow("lines, blank, crlf") << QByteArray("1\n2\n\n 3\r\n") << big
                                        << QList<Line>{whole("2"), whole(""), whole(" 3\r")};
    // The first number's line is 1 x after two blank lines; readLine then gives 2 and, with no
    // final line feed, 3.
    QTest::newRow("last without line feed") << QByteArray("\n\n1 x\n2\n3") << big
                                            << QList<Line>{whole("2"), whole("3")};
    QTest::newRow("byte 26 ends the text") << bytes("1\n2\x1a" "3\n4\n") << big << QList<Line>{whole("2")};
    // Byte 26 ends the text in the lines after the check too: after 2 it ends that line, at a
    // line's start it gives one empty line, and then the text ends.
    QTest::newRow("byte 26 alone") << bytes("1\n\x1a" "3\n") << big << QList<Line>{whole("")};
    QTest::newRow("NUL kept") << bytes("1\n2\0" "3\n") << big << QList<Line>{whole(bytes("2\0" "3"))};
    // A cut line leaves its rest for the next read.
    QTest::newRow("cut") << QByteArray("1\n12345\n6\n") << qsizetype(3)
                         << QList<Line>{cut("123"), whole("45"), whole("6")};
    // With limit 3, 12345 comes as 123 marked cut and then 45; a line of exactly 3 bytes is whole,
    // not cut.
    QTest::newRow("exactly the limit") << QByteArray("1\n123\n") << qsizetype(3) << QList<Line>{whole("123")};
}
// clang-format on

void TestTextFile::followingLines()
{
    QFETCH(QByteArray, contents);
    QFETCH(qsizetype, limit);
    QFETCH(QList<Line>, lines);

    TTextFile file;
    std::optional<TFirstLine> first;
    // This overload works on the caller's TTextFile, which stays open after the check, so readLine
    // carries on from the line after the first number's.
    QCOMPARE(CheckNumberFile(file, writeFile(contents), &first), TextFileOk);
    QVERIFY(first);
    for (const Line &expected : lines) {
        Line line;
        QCOMPARE(file.readLine(line, limit), TextFileOk);
        compareLine(line, expected);
    }
    // At the end of the text readLine still returns TextFileOk but leaves no line, replacing the
    // preset one.
    Line end = whole("not read");
    QCOMPARE(file.readLine(end, limit), TextFileOk);
    compareLine(end, std::nullopt);
}

// Reading on after the check stops at the cancel as the check does, and a
// closed file has no lines.
void TestTextFile::followingLinesCancelled()
{
    // The flag is handed over before the check, which runs while it is false; it is set only
    // afterwards, so only the reading after the check meets it.
    std::atomic<bool> cancelled = false;
    TTextFile file;
    file.setCancelFlag(&cancelled);
    // More lines than one chunk holds, so that reading them reads again.
    const QByteArray lines = QByteArray("2\n").repeated(TTextFile::BufferSize);
    QCOMPARE(CheckNumberFile(file, writeFile("1\n" + lines), nullptr), TextFileOk);
    cancelled = true;
    Line line;
    TTextFileResult result = TextFileOk;
    qsizetype given = 0;
    // Reads until a call is not TextFileOk; each successful call must give a line, so the end of
    // the text is never taken for the cancel.
    while (result == TextFileOk && (result = file.readLine(line, 10)) == TextFileOk) {
        QVERIFY2(line, "the text ended although the reading was cancelled");
        ++given;
    }
    QCOMPARE(result, TextFileReadError);
    // lines holds BufferSize lines of 2, half its byte count, so fewer lines given means the
    // reading stopped before the end.
    QVERIFY(given < lines.size() / 2);
    compareLine(line, std::nullopt);
    file.close();
    QCOMPARE(file.readLine(line, 10), TextFileNotOpen);
}

// clang-format off
void TestTextFile::namesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    // The name decoded, where it is valid UTF-8 (Qt's decoding); nothing otherwise.
    QTest::addColumn<QString>("valid");

    QTest::newRow("ascii") << QByteArray("data 1.txt") << "data 1.txt";
    QTest::newRow("cyrillic") << QByteArray("числа.dat") << "числа.dat";
    QTest::newRow("four-byte sequence") << QByteArray("\xf0\x9f\x98\x80.dat") << QString::fromUtf8("\xf0\x9f\x98\x80.dat");
    QTest::newRow("latin-1 e acute") << QByteArray("caf\xe9.dat") << QString();
    QTest::newRow("windows-1251") << QByteArray("\xf7\xe8\xf1\xeb\xe0.dat") << QString();
    QTest::newRow("lone continuation") << QByteArray("a\x80b") << QString();
    QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << QString();
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xafb") << QString();
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QString();
    QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << QString();
    QTest::newRow("escape's own bytes") << QByteArray("\xed\xb2\x80") << QString();
}
// clang-format on

// A name that is not valid UTF-8 keeps its bytes from the command line to
// the open: the file it names is the one read.
void TestTextFile::namesKeepTheirBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, valid);

    // Decoding then encoding must give back the very bytes, and a name that is not valid UTF-8
    // must decode without U+FFFD, which would lose the bytes it replaces.
    const QString decoded = DecodeFileName(name);
    QCOMPARE(EncodeFileName(decoded), name);
    if (!valid.isNull())
        QCOMPARE(decoded, valid);
    else
        QVERIFY(!decoded.contains(QChar::ReplacementCharacter));

    // The file is made and later removed through the raw bytes, so the name on disk is exactly the
    // tested one; CheckNumberFile gets the decoded path and must find 4 5 in that file.
    const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "4 5\n", 4), ssize_t(4));
    ::close(fd);
    std::optional<TFirstLine> line;
    QCOMPARE(int(CheckNumberFile(DecodeFileName(path), &line)), int(TextFileOk));
    QVERIFY(line && line->bytes == "4 5");
    QCOMPARE(::unlink(path.constData()), 0);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
