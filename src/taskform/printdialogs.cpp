/*
 * Shows Qt's print dialog over the given printer, titled for tasks; true only when accepted.
 */
#include "printdialogs.h"

#include <QPrintDialog>
#include <QPrinter>

bool TQtPrintDialogs::choosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать заданий"));
    return dialog.exec() == QDialog::Accepted;
}
