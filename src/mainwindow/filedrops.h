#pragma once

#include "platform/filedialogs.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// The one data file a drag carries: a single local file that exists and is
// not a folder, as the open dialog would let the user choose it. Nothing for
// several files, a URL that is no local file, a folder or a missing name.
std::optional<QString> DroppedDataFile(const QMimeData *data);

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
