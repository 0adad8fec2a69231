// The bindfs fixture itself: once its daemon has ended it signals nothing
// and says why it cannot stop it. Stopping process 0 would stop the whole
// process group, and ctest would wait on it for ever; so the fixture is
// tried in a child of its own group, which the test sees stopped if it is.
#include "support/fusefolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char *const kChildVariable = "SORTDEMO_TEST_FUSE_CHILD";

// A process's state letter in /proc ("T" once it is stopped); empty once it
// is gone.
QByteArray processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold spaces; the state follows it.
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd < 0 ? QByteArray() : line.mid(nameEnd + 2, 1);
}

} // namespace

class TestFuseFolder : public QObject
{
    Q_OBJECT

private slots:
    void stopAfterDaemonEnded();

private:
    void stopAfterDaemonEndedInChild();
};

void TestFuseFolder::stopAfterDaemonEnded()
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        stopAfterDaemonEndedInChild();
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([] { ::setpgid(0, 0); });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("stopAfterDaemonEnded")});
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning || processState(pid) == "T", 60000);
    if (child.state() != QProcess::NotRunning) {
        const bool stopped = processState(pid) == "T";
        ::kill(-pid_t(pid), SIGKILL);
        child.waitForFinished();
        QFAIL(stopped ? "the fixture stopped its own process group once bindfs had ended" : "the child did not end");
    }
    const QByteArray output = child.readAll();
    if (const qsizetype skip = output.indexOf("SKIP   : "); skip >= 0)
        QSKIP(output.mid(skip, output.indexOf('\n', skip) - skip).constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : TestFuseFolder::stopAfterDaemonEnded()"), output.constData());
}

void TestFuseFolder::stopAfterDaemonEndedInChild()
{
    TFuseFolder fuse;
    if (const QString why = fuse.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // bindfs ends once its mount has gone.
    QCOMPARE(::umount2(QFile::encodeName(fuse.path()).constData(), MNT_DETACH), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!fuse.daemonRunning(), 30000);
    const QString why = fuse.stop();
    QVERIFY2(why.startsWith(QStringLiteral("bindfs is no longer running")), qPrintable(why));
    fuse.resume();
}

QTEST_GUILESS_MAIN(TestFuseFolder)
#include "tst_fusefolder.moc"
