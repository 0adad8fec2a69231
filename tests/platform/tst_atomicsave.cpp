/*
 * Stages one save failure per data row on a real temporary folder and checks what SaveAtomically
 * reports: the TSaveStep that failed and the errno. Each run writes kOld to old.txt, bends the
 * path or the file system to its Fault, then saves through a writer lambda that receives the open
 * QIODevice. Full-disk rows run in a folder TFullDisk prepares and skip where it cannot;
 * size-limit rows hold a TFileSizeLimit only around the save call. Afterwards old.txt must be
 * unchanged and no other file may remain in the folder.
 */
#include "platform/atomicsave.h"
#include "support/writefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The contents old.txt holds before every save; whenever a save fails, reading old.txt must still
// give exactly these bytes.
const QByteArray kOld = "precious\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Where the save goes wrong, made real on the file system.
enum class Fault {
    None,
    NotADirectory, // a path through a regular file
    Fifo,
    ReadOnly,
    MissingFolder,
    GivesUp, // the writer returns false without a failed write
    FullDiskShort, // the bytes fit the save file's buffer: the flush meets the failure
    FullDiskLong, // a write itself fails
    // Short and long differ only in size, 100 bytes against 1 MiB; the limit rows set the file
    // size limit to 0 or 64 KiB and expect EFBIG.
    SizeLimitShort,
    SizeLimitLong,
    BecomesFolder, // another program puts a folder where the file was while it is written
};

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(TSaveStep)

class TestAtomicSave : public QObject
{
    Q_OBJECT

private slots:
    void reportsTheFailedStep_data();
    void reportsTheFailedStep();
};

// Each row pairs a fault with the step report.failedAt must name and the errno report.error must
// hold, 0 where the save stops on its own decision, a refusal or a writer that gives up, rather
// than on a failed system call.
void TestAtomicSave::reportsTheFailedStep_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<TSaveStep>("step");
    QTest::addColumn<int>("error");

    QTest::newRow("saved") << Fault::None << TSaveStep::None << 0;
    QTest::newRow("path through a file") << Fault::NotADirectory << TSaveStep::Inspect << ENOTDIR;
    QTest::newRow("fifo") << Fault::Fifo << TSaveStep::Refuse << 0;
    QTest::newRow("read-only") << Fault::ReadOnly << TSaveStep::Refuse << 0;
    QTest::newRow("missing folder") << Fault::MissingFolder << TSaveStep::Create << ENOENT;
    QTest::newRow("writer gives up") << Fault::GivesUp << TSaveStep::Write << 0;
    QTest::newRow("full disk, short") << Fault::FullDiskShort << TSaveStep::Sync << ENOSPC;
    QTest::newRow("full disk, long") << Fault::FullDiskLong << TSaveStep::Write << ENOSPC;
    QTest::newRow("size limit, short") << Fault::SizeLimitShort << TSaveStep::Sync << EFBIG;
    QTest::newRow("size limit, long") << Fault::SizeLimitLong << TSaveStep::Write << EFBIG;
    QTest::newRow("target became a folder") << Fault::BecomesFolder << TSaveStep::Rename << EISDIR;
}

// Each failure is told by its step and the system's error, and whatever it is,
// the old file stays as it was and no temporary file is left beside it.
void TestAtomicSave::reportsTheFailedStep()
{
    QFETCH(Fault, fault);
    QFETCH(TSaveStep, step);
    QFETCH(int, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    TFullDisk disk;
    const bool fullDisk = fault == Fault::FullDiskShort || fault == Fault::FullDiskLong;
    if (fullDisk) {
        folder = dir.filePath(QStringLiteral("small"));
        if (const QString why = disk.mount(folder); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    QString target = folder + QStringLiteral("/old.txt");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(kOld), kOld.size());
    }
    // The disk is filled only after old.txt holds its bytes, so that just the save meets the lack
    // of space.
    if (fullDisk)
        QVERIFY(disk.fill());
    switch (fault) {
    case Fault::NotADirectory:
        // Makes the target old.txt/new.txt, a path that passes through a regular file, so the
        // save's first look at it must fail with ENOTDIR.
        target += QStringLiteral("/new.txt");
        break;
    case Fault::Fifo:
        target = folder + QStringLiteral("/fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0666), 0);
        break;
    case Fault::ReadOnly:
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
        break;
    case Fault::MissingFolder:
        target = folder + QStringLiteral("/missing/new.txt");
        break;
    default:
        break;
    }

    const bool longSave = fault == Fault::FullDiskLong || fault == Fault::SizeLimitLong;
    const QByteArray bytes(longSave ? 1024 * 1024 : 100, 'x');
    // The writer returns false to report a failed write. GivesUp returns before writing anything;
    // BecomesFolder first removes the target and makes a folder with a subfolder in its place, so
    // the later rename meets a folder and fails with EISDIR.
    const auto write = [&](QIODevice &file) {
        if (fault == Fault::GivesUp)
            return false;
        if (fault == Fault::BecomesFolder) {
            if (!QFile::remove(target) || !QDir().mkpath(target + QStringLiteral("/inside")))
                return false;
        }
        // Each slice must be written whole: for 100 bytes the single slice is qMin(1024, 100 - 0)
        // = 100 bytes, and any short count ends the writer with false.
        for (qsizetype done = 0; done < bytes.size(); done += 1024) {
            if (file.write(bytes.mid(done, 1024)) != qMin<qsizetype>(1024, bytes.size() - done))
                return false;
        }
        return true;
    };
    const bool sizeLimit = fault == Fault::SizeLimitShort || fault == Fault::SizeLimitLong;
    TSaveReport report;
    if (sizeLimit) {
        // The limit exists only in this block, around this one save: 0 bytes makes even the
        // 100-byte save fail at Sync, 64 KiB stops the 1 MiB save during Write; limited() must be
        // true or the row would test nothing.
        const TFileSizeLimit limit(longSave ? 64 * 1024 : 0);
        QVERIFY(limit.limited());
        report = SaveAtomically(target, write);
    } else {
        report = SaveAtomically(target, write);
    }

    QCOMPARE(report.failedAt, step);
    QCOMPARE(report.error, error);
    QCOMPARE(report.saved(), step == TSaveStep::None);
    if (fault == Fault::None)
        QCOMPARE(readAll(target), bytes);
    else if (fault != Fault::BecomesFolder)
        QCOMPARE(readAll(folder + QStringLiteral("/old.txt")), kOld);
    // Hidden and system entries are listed too, so a leftover save file is found whatever its
    // name; filler and fifo are dropped before comparing. QDir::Files leaves out the folder
    // BecomesFolder made, so that row expects an empty list.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeOne(QStringLiteral("filler"));
    left.removeOne(QStringLiteral("fifo"));
    QCOMPARE(left, fault == Fault::BecomesFolder ? QStringList{} : QStringList{"old.txt"});
}

QTEST_GUILESS_MAIN(TestAtomicSave)
#include "tst_atomicsave.moc"
