#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

// The step at which an atomic save stopped.
enum class TSaveStep {
    None, // nothing failed: the new file is in place
    Inspect, // the file to be replaced could not be examined
    Refuse, // it is not a regular file, or its owner may not write it
    Create, // no temporary file could be made beside it
    KeepAttributes, // the old file's owner, group or permission bits could not be given on
    Write, // the writer gave up: a write failed, or the person cancelled
    Sync, // the written bytes could not be flushed and synced to the disk
    Rename, // the temporary file could not take the target's place
};

// How a save ended. The command asks only whether it saved and shows its own
// message; the step and errno tell which call failed, as the tests check.
struct TSaveReport
{
    TSaveStep failedAt = TSaveStep::None;
    // errno as the failing call left it; 0 for a refused target or a writer
    // that gave up without a failed write.
    int error = 0;

    bool saved() const { return failedAt == TSaveStep::None; }
};

// The write side's counterpart of the text-file reader: writes a file beside
// path and renames it over path only once every byte is known to be on the
// disk, so that a failure at any step, or a writer that gives up, leaves an
// existing file exactly as it was and nothing else behind. Symbolic links
// are followed; the target that replaces an existing file keeps its group,
// its permission bits and, for root, its owner. write receives the new file
// and returns false to give up.
TSaveReport SaveAtomically(const QString &path, const std::function<bool(QIODevice &file)> &write);
