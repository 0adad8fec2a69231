/*
 * Builds save-dialog settings and turns the program's "|"-separated filter into the entries a Qt
 * file dialog takes. DocumentSaveDialog adds an all-files pair to the caller's filter, and
 * QtNameFilters rewrites each description and pattern pair.
 */
#include "filedialogs.h"

TFileDialog DocumentSaveDialog(const QString &title, const QString &filter, const QString &extension)
{
    TFileDialog dialog;
    dialog.kind = TFileDialog::Kind::Save;
    dialog.title = title;
    dialog.filter = filter + QStringLiteral("|все файлы (*.*)|*.*");
    dialog.defaultExt = extension;
    dialog.options |= TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist;
    return dialog;
}

QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps over pairs, so an odd last part with no pattern is dropped: "a|*.a|b" gives only "a
    // (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            if (pattern.trimmed() == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        entries << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    return entries;
}
