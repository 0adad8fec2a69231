/*
 * Builds the comparison window's three save dialogs (CSV table, PNG picture, PDF page) and hands
 * any save on to the shared dialog-and-write path with the window's own success text.
 */
#include "comparefiles.h"

#include "platform/csvtext.h"
#include "platform/dialogsave.h"

TFileDialog MakeCompareTableDialog()
{
    return CsvSaveDialog(QStringLiteral("Сохранить таблицу..."));
}

TFileDialog MakeComparePngDialog()
{
    return DocumentSaveDialog(QStringLiteral("Сохранить график как рисунок..."), QStringLiteral("рисунок PNG (*.png)|*.png"),
                      QStringLiteral("png"));
}

TFileDialog MakeComparePdfDialog()
{
    return DocumentSaveDialog(QStringLiteral("Сохранить график в PDF..."), QStringLiteral("документ PDF (*.pdf)|*.pdf"),
                      QStringLiteral("pdf"));
}

// Adds nothing of its own: the dialog, the success text and the write callback go straight to
// SaveThroughDialog.
void SaveCompareFile(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes, const QString &saved,
                     const std::function<bool(QIODevice &file)> &write)
{
    SaveThroughDialog(dialog, dialogs, boxes, saved, write);
}
