#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>

// A folder served by bindfs (FUSE): its daemon can be stopped, so that every
// read below the mount waits until it goes on, and it has no unnamed
// temporary files (O_TMPFILE).
class TFuseFolder
{
public:
    ~TFuseFolder()
    {
        resume();
        // Also after the daemon has ended, which leaves its mount behind.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mount.path()).constData(), MNT_DETACH);
        m_daemon.waitForFinished(5000);
    }

    // Empty when it works, otherwise why not, for the test to skip with.
    QString start()
    {
        if (!m_source.isValid() || !m_mount.isValid())
            return QStringLiteral("no temporary folders");
        // A test that is killed must not leave the daemon serving its mount.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // What bindfs says of a mount it cannot make goes to its error stream.
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(QStringLiteral("bindfs"), {QStringLiteral("-f"), m_source.path(), m_mount.path()});
        if (!m_daemon.waitForStarted(5000))
            return QStringLiteral("bindfs (Debian package bindfs) does not start");
        // Mounted once the mount point is another file system.
        struct stat source, mount;
        for (int i = 0; i < 100; ++i) {
            if (::stat(QFile::encodeName(m_source.path()).constData(), &source) == 0
                && ::stat(QFile::encodeName(m_mount.path()).constData(), &mount) == 0
                && source.st_dev != mount.st_dev) {
                m_mounted = true;
                return QString();
            }
            if (m_daemon.waitForFinished(50))
                return QStringLiteral("bindfs cannot mount here: ") + QString::fromLocal8Bit(m_daemon.readAll());
        }
        return QStringLiteral("bindfs did not mount");
    }

    // Writes the file in the source folder (the daemon running); returns its
    // path below the mount.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_source.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return m_mount.filePath(name);
    }

    // The folder below the mount.
    QString path() const { return m_mount.path(); }

    bool daemonRunning() const { return m_daemon.state() == QProcess::Running && m_daemon.processId() > 0; }

    // Stops the daemon; empty when it did, otherwise why not. Once the daemon
    // has ended QProcess knows no process id (0), and a signal to process 0
    // would stop the whole process group: the test, and ctest waiting on it.
    QString stop()
    {
        if (!daemonRunning())
            return QStringLiteral("bindfs is no longer running: ") + QString::fromLocal8Bit(m_daemon.readAll());
        ::kill(pid_t(m_daemon.processId()), SIGSTOP);
        return QString();
    }

    // Lets a stopped daemon go on; nothing once it has ended.
    void resume()
    {
        if (daemonRunning())
            ::kill(pid_t(m_daemon.processId()), SIGCONT);
    }

private:
    QTemporaryDir m_source;
    QTemporaryDir m_mount;
    QProcess m_daemon;
    bool m_mounted = false;
};
