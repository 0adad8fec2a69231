#include "atomicsave.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

// QSaveFile's commit alone would not report a failed flush of its buffer,
// and the short file would replace the old one: the bytes are flushed and
// synced first.
TSaveReport SaveAtomically(const QString &path, const std::function<bool(QIODevice &file)> &write)
{
    std::optional<struct stat> old;
    if (const TSaveReport inspected = inspectTarget(path, old); !inspected.saved())
        return inspected;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failedAt(TSaveStep::Create, errno);
    if (old && !keepAttributes(file.handle(), *old))
        return failedAt(TSaveStep::KeepAttributes, errno);
    if (!write(file))
        return failedAt(TSaveStep::Write, file.error() == QFileDevice::NoError ? 0 : errno);
    if (!file.flush() || ::fsync(file.handle()) != 0)
        return failedAt(TSaveStep::Sync, errno);
    if (!file.commit())
        return failedAt(TSaveStep::Rename, errno);
    return {};
}
