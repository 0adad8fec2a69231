#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A tmpfs of 64 KiB mounted on a folder and filled up, so that writes below
// it really fail with ENOSPC. Mounting needs root.
class TFullDisk
{
public:
    ~TFullDisk()
    {
        if (!m_mountPoint.isEmpty())
            ::umount(m_mountPoint.constData());
    }

    // Empty when the folder is mounted and full, otherwise why not.
    QString mount(const QString &folder)
    {
        if (::geteuid() != 0)
            return QStringLiteral("mounting a small tmpfs needs root");
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot make ") + folder;
        const QByteArray name = QFile::encodeName(folder);
        if (::mount("tmpfs", name.constData(), "tmpfs", 0, "size=64k") != 0)
            return QStringLiteral("a tmpfs cannot be mounted here");
        m_mountPoint = name;
        return {};
    }

    // Takes what room is left, in a file named filler.
    bool fill() const
    {
        QFile filler(QFile::decodeName(m_mountPoint) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QByteArray m_mountPoint;
};

// RLIMIT_FSIZE lowered for as long as it lives. SIGXFSZ is ignored meanwhile,
// as the program ignores it, so that a write past the limit fails with EFBIG
// instead of ending the test.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(qint64 bytes)
    {
        m_limited = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = rlim_t(bytes);
        m_limited = m_limited && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFileSizeLimit()
    {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

    bool limited() const { return m_limited; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_limited = false;
};
