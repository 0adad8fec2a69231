#include "comparefiles.h"

#include "platform/dialogsave.h"

namespace {

TFileDialog saveDialog(const QString &title, const QString &filter, const QString &extension)
{
    TFileDialog dialog;
    dialog.kind = TFileDialog::Kind::Save;
    dialog.title = title;
    dialog.filter = filter + QStringLiteral("|все файлы (*.*)|*.*");
    dialog.defaultExt = extension;
    dialog.options |= TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist;
    return dialog;
}

} // namespace

TFileDialog MakeCompareTableDialog()
{
    return saveDialog(QStringLiteral("Сохранить таблицу..."), QStringLiteral("таблица CSV (*.csv)|*.csv"),
                      QStringLiteral("csv"));
}

TFileDialog MakeComparePngDialog()
{
    return saveDialog(QStringLiteral("Сохранить график как рисунок..."), QStringLiteral("рисунок PNG (*.png)|*.png"),
                      QStringLiteral("png"));
}

TFileDialog MakeComparePdfDialog()
{
    return saveDialog(QStringLiteral("Сохранить график в PDF..."), QStringLiteral("документ PDF (*.pdf)|*.pdf"),
                      QStringLiteral("pdf"));
}

void SaveCompareFile(TFileDialog &dialog, TFileDialogs &dialogs, TMessageBoxes &boxes, const QString &saved,
                     const std::function<bool(QIODevice &file)> &write)
{
    SaveThroughDialog(dialog, dialogs, boxes, saved, write);
}
