#include "dialogsave.h"

#include "platform/atomicsave.h"

bool SaveThroughDialog(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes, const QString &saved,
                       const std::function<bool(QIODevice &file)> &write)
{
    dialog.filterIndex = 1;
    if (!dialogs.execute(dialog))
        return false;
    const QString path = dialog.fileName;
    const TSaveReport report = SaveAtomically(path, write);
    boxes.showInformation(report.saved() ? saved : QStringLiteral("Невозможно записать файл ") + path);
    return report.saved();
}
