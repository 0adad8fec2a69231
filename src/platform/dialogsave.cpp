#include "dialogsave.h"

#include "platform/atomicsave.h"

bool SaveThroughDialog(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes, const QString &saved,
                       const std::function<bool(QIODevice &file)> &write)
{
    // The type chosen last time is offered again, unless it was the every
    // file entry the filters end with: then the document's own.
    const qsizetype types = QtNameFilters(dialog.filter).size();
    if (dialog.filterIndex < 1 || dialog.filterIndex >= types)
        dialog.filterIndex = 1;
    if (!dialogs.execute(dialog))
        return false;
    const QString path = dialog.fileName;
    const TSaveReport report = SaveAtomically(path, write);
    boxes.showInformation(report.saved() ? saved : QStringLiteral("Невозможно записать файл ") + path);
    return report.saved();
}
