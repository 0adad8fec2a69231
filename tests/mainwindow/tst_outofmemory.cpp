// A sort when the memory the process may have has run out: the error box says
// so in Russian, the log is left empty and the window goes on, and the next
// sorts show their log and its scroll bar; a screen reader's requests then
// are answered empty. A save that runs out of memory while it writes says so
// too, leaves the old file as it was and no progress dialog behind. The
// limit is real (RLIMIT_AS in a child process running the same test, its
// address space then used up), not a fake allocator.
#include "support/windowfixture.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

const char *const kLimitVariable = "SORTDEMO_TEST_ADDRESS_SPACE_KB";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

} // namespace

class TestOutOfMemory : public QObject
{
    Q_OBJECT

private slots:
    void longLogWithLittleMemory_data();
    void longLogWithLittleMemory();
    void saveWithLittleMemory();

private:
    // Runs this test function (with its data row) again in a child whose
    // address space is limited.
    void runInLimitedChild(qint64 kilobytes);
    void sortWithLittleMemory();
    void saveInLimitedChild();
};

void TestOutOfMemory::longLogWithLittleMemory_data()
{
    QTest::addColumn<qint64>("kilobytes");

    // Where a direct exchange of 5000 values of -2147483648 ran out of memory
    // when its log was kept as text.
    QTest::newRow("620000 KB") << qint64(620000);
    QTest::newRow("800000 KB") << qint64(800000);
}

void TestOutOfMemory::longLogWithLittleMemory()
{
    QFETCH(qint64, kilobytes);
    if (qEnvironmentVariableIsSet(kLimitVariable))
        sortWithLittleMemory();
    else
        runInLimitedChild(kilobytes);
}

void TestOutOfMemory::saveWithLittleMemory()
{
    if (qEnvironmentVariableIsSet(kLimitVariable))
        saveInLimitedChild();
    else
        runInLimitedChild(800000);
}

void TestOutOfMemory::runInLimitedChild(qint64 kilobytes)
{
    if (kSanitized)
        QSKIP("AddressSanitizer reserves far more address space than any limit here allows");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kLimitVariable), QString::number(kilobytes));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([kilobytes] {
        const rlimit limit{rlim_t(kilobytes) * 1024, rlim_t(kilobytes) * 1024};
        setrlimit(RLIMIT_AS, &limit);
    });
    const QByteArray function = QTest::currentTestFunction();
    const QByteArray tag = QTest::currentDataTag();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-platform"), QGuiApplication::platformName(),
                 QString::fromLatin1(tag.isEmpty() ? function : function + ':' + tag)});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
    QVERIFY2(child.exitCode() == 0, output.constData());
    const QByteArray passed = "PASS   : TestOutOfMemory::" + function + '(' + tag + ')';
    QVERIFY2(output.contains(passed) && output.contains(" 0 failed,"), output.constData());
}

namespace {

// Takes what is left of the address space in blocks, then gives back
// `leftKilobytes` (whole blocks), so that what needs less still works and
// what needs more cannot have it.
class TBallast
{
public:
    explicit TBallast(std::size_t leftKilobytes)
    {
        constexpr std::size_t kBlock = 64 * 1024;
        m_blocks.reserve(1 << 20);
        while (void *block = std::malloc(kBlock)) {
            std::memset(block, 1, 64);
            m_blocks.push_back(block);
            if (m_blocks.size() == m_blocks.capacity())
                break;
        }
        for (std::size_t left = 0; left < leftKilobytes * 1024 && !m_blocks.empty(); left += kBlock) {
            std::free(m_blocks.back());
            m_blocks.pop_back();
        }
    }
    ~TBallast()
    {
        for (void *block : m_blocks)
            std::free(block);
    }
    TBallast(const TBallast &) = delete;
    TBallast &operator=(const TBallast &) = delete;

private:
    std::vector<void *> m_blocks;
};

// What the window's small things need: a row for a screen reader, a box.
constexpr std::size_t kSmallThings = 512;

} // namespace

void TestOutOfMemory::sortWithLittleMemory()
{
    TWindowFixture window;
    window.start();
    QStringList cells(5000, QStringLiteral("-2147483648"));
    window.enterRow(cells);
    TLogView *log = window.logView();
    QCoreApplication::processEvents();
    {
        // Only the command runs with the memory used up: Qt's painting waits
        // for threads that cannot start then. The record of a direct exchange
        // of 5000 values keeps some 250 KB: its passes, the row and every
        // eighth of its orders.
        const TBallast ballast(128);
        window.child<QPushButton>(QStringLiteral("Button2"))->click();
    }
    QCOMPARE(window.boxes.errors, QStringList{"недостаточно памяти."});
    QVERIFY(log->log().isEmpty());
    QCOMPARE(log->toolTip(), QString());
    QCOMPARE(window.grid()->columnCount(), 5000);
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));

    // The window goes on under the same limit: a short sort shows its log,
    // taller than the area, with the scroll bar.
    window.enterRow(DescendingCells(10));
    window.click(QStringLiteral("Button2"));
    QCOMPARE(window.boxes.errors.size(), 1);
    QCOMPARE(log->log().lineCount(), 11);
    QVERIFY(log->log().text().startsWith(QStringLiteral(" 1 9 8 7 6 5 4 3 2 10\r")));
    QTRY_VERIFY(log->verticalScrollBar()->isVisible() && log->verticalScrollBar()->maximum() > 0);
    QCOMPARE(log->toolTip(), QStringLiteral("Сравнений: 45, обменов: 9."));

    // And the long sort that failed works once there is memory for it.
    window.enterRow(QStringList(5000, QStringLiteral("-2147483648")));
    window.click(QStringLiteral("Button2"));
    QCOMPARE(window.boxes.errors.size(), 1);
    QCOMPARE(log->log().passLineCount(), 4999);

    // A screen reader asking for the whole of that log while the memory is
    // used up is answered empty, and the window goes on; a row, which needs
    // little, it still gets, and once there is memory the log's first lines.
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(log)->textInterface();
    QString whole;
    QString row;
    int start = -1;
    int end = -1;
    {
        // A line of 5000 such values is 120 KB of text.
        const TBallast ballast(kSmallThings);
        whole = text->text(0, text->characterCount());
        row = text->textAtOffset(10, QAccessible::LineBoundary, &start, &end);
    }
    QCOMPARE(whole, QString());
    QVERIFY(start == 0 && end > 10);
    QCOMPARE(row, log->log().mid(0, end));
    QCOMPARE(text->text(0, text->characterCount()).size(), 1024 * 1024 - 1024 * 1024 % 60001);
    window.finish();
}

void TestOutOfMemory::saveInLimitedChild()
{
    TWindowFixture window;
    window.start();
    // A cell of a million digits: the save's first line cannot be made
    // without memory, after the save has begun its progress.
    window.enterRow({QString(1 << 20, QLatin1Char('7'))});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("урок.txt"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
    old.close();
    window.dialogs.answers << file;
    QCoreApplication::processEvents();
    {
        const TBallast ballast(kSmallThings);
        window.child<QPushButton>(QStringLiteral("Button8"))->click();
    }
    QCOMPARE(window.boxes.errors, QStringList{"недостаточно памяти."});
    QVERIFY(window.boxes.information.isEmpty());
    QVERIFY(!window.form->findChild<QProgressDialog *>());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"урок.txt"});
    window.finish();
}

QTEST_MAIN(TestOutOfMemory)
#include "tst_outofmemory.moc"
