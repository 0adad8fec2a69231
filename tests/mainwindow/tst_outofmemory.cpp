// A log too long for the memory the process may have: the error box says so
// in Russian, the log is left empty and the window goes on. The limit is real
// (RLIMIT_AS in a child process running the same test), not a fake allocator.
#include "mainwindow/unit1.h"
#include "support/recorders.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sys/resource.h>

#include <memory>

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

private:
    void runInLimitedChild(qint64 kilobytes);
    void sortWithLittleMemory();
};

void TestOutOfMemory::longLogWithLittleMemory_data()
{
    QTest::addColumn<qint64>("kilobytes");

    // A direct exchange of 5000 values of -2147483648 writes a log of 300
    // million characters, 600 MB. With the smaller limit the log itself
    // cannot be built; with the larger one it is built but cannot be shown.
    QTest::newRow("log cannot be built") << qint64(600000);
    QTest::newRow("log cannot be shown") << qint64(1600000);
}

void TestOutOfMemory::longLogWithLittleMemory()
{
    QFETCH(qint64, kilobytes);
    if (qEnvironmentVariableIsSet(kLimitVariable))
        sortWithLittleMemory();
    else
        runInLimitedChild(kilobytes);
}

// Runs this test function again in a child whose address space is limited.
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
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-platform"), QGuiApplication::platformName(),
                 QStringLiteral("longLogWithLittleMemory:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
    QVERIFY2(child.exitCode() == 0, output.constData());
    const QByteArray passed = "PASS   : TestOutOfMemory::longLogWithLittleMemory(" + QByteArray(QTest::currentDataTag()) + ")";
    QVERIFY2(output.contains(passed) && output.contains(" 0 failed,"), output.constData());
}

void TestOutOfMemory::sortWithLittleMemory()
{
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TScriptedRandom random;
    TForm1 form(boxes, dialogs, random);
    form.show();
    form.findChild<QPushButton *>(QStringLiteral("Button9"))->click();
    auto *count = form.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    auto *log = form.findChild<QPlainTextEdit *>(QStringLiteral("Label3"));
    QAbstractItemModel *grid = form.findChild<QTableView *>(QStringLiteral("StringGrid1"))->model();

    count->setText(QStringLiteral("5000"));
    form.findChild<QPushButton *>(QStringLiteral("Button3"))->click();
    for (int c = 0; c < 5000; ++c)
        grid->setData(grid->index(0, c), QStringLiteral("-2147483648"));
    form.findChild<QPushButton *>(QStringLiteral("Button2"))->click();

    QCOMPARE(boxes.errors, QStringList{"недостаточно памяти."});
    QCOMPARE(log->toPlainText(), QString());
    QCOMPARE(log->toolTip(), QString());
    QCOMPARE(grid->columnCount(), 5000);

    // The window goes on: a short sort works as ever.
    count->setText(QStringLiteral("3"));
    for (int c = 0; c < 3; ++c)
        grid->setData(grid->index(0, c), QString::number(3 - c));
    form.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    QCOMPARE(boxes.errors.size(), 1);
    QCOMPARE(log->toPlainText(), QStringLiteral(" 1 2 3\n 1 2 3\n\nМассив отсортирован."));
}

QTEST_MAIN(TestOutOfMemory)
#include "tst_outofmemory.moc"
