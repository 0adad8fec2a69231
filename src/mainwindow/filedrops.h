#pragma once

#include "platform/filedialogs.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QMimeData;
class QWidget;

// The one data file a drag carries: a single local file's name, as it
// stands. Nothing is looked up here, on the window's thread, where a file
// system that never answers would freeze the window while the drag lasts;
// the open command checks the file off that thread once it is dropped, and a
// folder or a missing file gets its failure message then. Nothing for
// several files or a URL that is no local file.
std::optional<QString> DroppedDataFile(const QMimeData *data);

// Files to open that come while a command runs: a drop, or the file named on
// the command line, are opened from the event loop, which also runs inside a
// command's waits (the open's reading, a box, the save's progress). Opened
// there, a second open would run inside the first, and the first, ending
// last, would overwrite the row of the file just dropped. Such a file waits
// until the command has ended; of several only the latest is opened, and
// each only once.
class TWaitingFile
{
public:
    // A command runs for as long as one lives.
    class TCommandGuard
    {
    public:
        explicit TCommandGuard(TWaitingFile &files) : m_files(files) { ++m_files.m_commands; }
        ~TCommandGuard() { --m_files.m_commands; }
        TCommandGuard(const TCommandGuard &) = delete;
        TCommandGuard &operator=(const TCommandGuard &) = delete;

    private:
        TWaitingFile &m_files;
    };

    bool commandRunning() const { return m_commands > 0; }

    // Whether the file may be opened now; otherwise it waits, in place of
    // any that waited before it.
    bool openNow(const QString &path)
    {
        if (m_commands == 0)
            return true;
        m_waiting = path;
        return false;
    }

    // Once no command runs: the file that waited, which waits no longer.
    std::optional<QString> takeWaiting()
    {
        if (m_commands > 0)
            return std::nullopt;
        return std::exchange(m_waiting, std::nullopt);
    }

private:
    int m_commands = 0;
    std::optional<QString> m_waiting;
};

// Files dragged onto the window from a file manager. It watches the window's
// native window, where the desktop delivers a drag before any widget sees it,
// so a file dropped over the log, the row, a field or a button is the
// window's. Drags that carry no URL (text, for instance) go on to the widgets
// as before. The file is opened once the drop has ended, so that no box
// opens while the file manager still waits for the drop's answer.
class TFileDrops : public QObject
{
public:
    using OpenFile = std::function<void(const QString &path)>;

    explicit TFileDrops(OpenFile open, QObject *parent = nullptr) : QObject(parent), m_open(std::move(open)) {}

    // Watches the native window of `window`; harmless to repeat, and needed
    // again whenever that native window is made anew.
    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OpenFile m_open;
};

// Answers the open dialog with a file dropped on the window, without showing
// it, so that a drop runs the open command exactly as a choice in the dialog.
class TDroppedFileAnswer : public TFileDialogs
{
public:
    explicit TDroppedFileAnswer(QString path) : m_path(std::move(path)) {}

    bool execute(TFileDialog &dialog) override
    {
        dialog.fileName = m_path;
        return true;
    }

private:
    QString m_path;
};
