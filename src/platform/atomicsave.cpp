#include "atomicsave.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TSaveReport failedAt(TSaveStep step, int error)
{
    return TSaveReport{step, error};
}

// Looks at the file a save would replace, after following symbolic links,
// and refuses a target that must be left alone: one that is not a regular
// file (a FIFO without a reader would block the open; a device, even
// /dev/null for root, must not become a file), or one without its owner's
// write permission (root could otherwise replace it). Otherwise old receives
// the file to be replaced, if there is one.
TSaveReport inspectTarget(const QString &path, std::optional<struct stat> &old)
{
    old.reset();
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? TSaveReport{} : failedAt(TSaveStep::Inspect, errno);
    if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0)
        return failedAt(TSaveStep::Refuse, 0);
    old = info;
    return {};
}

// Gives the new file what the user set on the old one: its group (and, for
// root, its owner), then its permission bits; in that order because a change
// of owner clears the set-user-ID and set-group-ID bits. Only root must keep
// the owner; a user who is not in the file's group cannot keep that group,
// as with any editor that saves by renaming.
bool keepAttributes(int fd, const struct stat &old)
{
    const bool root = ::geteuid() == 0;
    if (::fchown(fd, root ? old.st_uid : uid_t(-1), old.st_gid) != 0 && root)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// What the writer writes, handed to the file in blocks: a write to the
// system for each line of a long log (the file's own buffer holds 16 KiB)
// made its save take a third longer than writing its bytes at once. Each
// block, once written, is sent on its way to the disk, so that the sync at
// the end waits only for the last of them.
class TBlockedWrites : public QIODevice
{
public:
    explicit TBlockedWrites(QFileDevice &file) : m_file(file)
    {
        m_block.reserve(kBlock);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Writes what is gathered; false when the file did not take all of it.
    bool writeBlock()
    {
        if (m_block.empty())
            return true;
        errno = 0;
        const bool written = m_file.write(m_block.data(), qint64(m_block.size())) == qint64(m_block.size());
        m_block.clear();
        if (!written) {
            m_error = errno;
            return false;
        }
        ::sync_file_range(m_file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
        return true;
    }
    // errno as the write that failed left it; 0 while none failed (the file
    // may take part of a block and refuse the rest without an error of its own).
    int error() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_block.insert(m_block.end(), data, data + size);
        if (m_block.size() >= kBlock && !writeBlock())
            return -1;
        return size;
    }

private:
    // Large enough that the calls cost nothing beside the bytes, small
    // enough that a long save is on its way to the disk well before it ends.
    static constexpr std::size_t kBlock = 256 * 1024;

    QFileDevice &m_file;
    // Kept allocated from block to block.
    std::vector<char> m_block;
    int m_error = 0;
};

} // namespace

// QSaveFile's commit alone would not report a failed write of the last
// bytes, and the short file would replace the old one: the bytes are written
// and synced first.
TSaveReport SaveAtomically(const QString &path, const std::function<bool(QIODevice &file)> &write)
{
    std::optional<struct stat> old;
    if (const TSaveReport inspected = inspectTarget(path, old); !inspected.saved())
        return inspected;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failedAt(TSaveStep::Create, errno);
    if (old && !keepAttributes(file.handle(), *old))
        return failedAt(TSaveStep::KeepAttributes, errno);
    TBlockedWrites blocks(file);
    if (!write(blocks))
        return failedAt(TSaveStep::Write, blocks.error());
    if (!blocks.writeBlock())
        return failedAt(TSaveStep::Sync, blocks.error());
    if (::fsync(file.handle()) != 0)
        return failedAt(TSaveStep::Sync, errno);
    if (!file.commit())
        return failedAt(TSaveStep::Rename, errno);
    return {};
}
