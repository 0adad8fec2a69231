#include "filedrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

std::optional<QString> DroppedDataFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    const QString path = urls.constFirst().toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void TFileDrops::watch(QWidget *window)
{
    if (QWindow *native = window->windowHandle())
        native->installEventFilter(this);
}

bool TFileDrops::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);

    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    // A drag of URLs is the window's whatever it holds: what cannot be opened
    // is refused here rather than pasted into a field as text. The file is
    // only read, so the drop is a copy, never a move that would let the file
    // manager delete the original.
    const std::optional<QString> path = DroppedDataFile(drop->mimeData());
    if (!path || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, file = *path] { m_open(file); });
    return true;
}
