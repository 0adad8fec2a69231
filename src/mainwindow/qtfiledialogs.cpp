/*
 * Runs a Qt file dialog from a TFileDialog's settings and writes the choice back into them: the
 * kind picks open or save mode, the flags pick whether the file must exist, whether overwriting is
 * confirmed and whether the box resizes, and the one-based filterIndex goes both ways.
 */
#include "qtfiledialogs.h"

#include <QFileDialog>

bool TQtFileDialogs::execute(TFileDialog &settings)
{
    QFileDialog dialog(m_owner, settings.title);
    dialog.setObjectName(settings.kind == TFileDialog::Kind::Open ? QStringLiteral("OpenDialog1")
                                                                  : QStringLiteral("SaveDlg1"));
    const bool opening = settings.kind == TFileDialog::Kind::Open;
    dialog.setAcceptMode(opening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(opening && settings.has(TFileDialog::ofFileMustExist) ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.has(TFileDialog::ofOverwritePrompt));
    // The entries carry their own "(*.dat)" in the description; Qt's extra
    // pattern list behind it would only repeat it.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setSizeGripEnabled(settings.has(TFileDialog::ofEnableSizing));

    const QStringList filters = QtNameFilters(settings.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; a value outside 1..filters.size() leaves the selection to Qt.
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(settings.filterIndex - 1));
    dialog.setDefaultSuffix(settings.defaultExt);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);

    // A cancel, or no file returned, answers false and leaves settings as they came.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    settings.fileName = dialog.selectedFiles().constFirst();
    // With the details hidden, Qt may report the entry as shown, without
    // its pattern list.
    const QString chosen = dialog.selectedNameFilter();
    // A filter matches whole or by its description before " ("; chosen "Data" matches "Data
    // (*.dat)". Of several matches the last wins; with none filterIndex keeps its old value.
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters.at(i) == chosen || filters.at(i).startsWith(chosen + QLatin1String(" (")))
            settings.filterIndex = int(i) + 1;
    return true;
}
