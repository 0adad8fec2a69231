/*
 * Prints a job through Qt's print dialog on a high-resolution QPrinter, handed out as one
 * process-wide object. The job sets up the pages first, so the dialog opens on that page setup.
 */
#include "qtprintdialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

class TQtPrintDialogs : public TPrintDialogs
{
public:
    TOutcome print(QWidget *parent, const TPrintJob &job) override
    {
        QPrinter printer(QPrinter::HighResolution);
        job.preparePages(printer);
        printer.setDocName(job.documentName);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(job.dialogTitle);
        // A closed or cancelled dialog paints nothing; only an accepted one reaches paintPages.
        if (dialog.exec() != QDialog::Accepted)
            return TOutcome::Cancelled;
        return job.paintPages(printer) ? TOutcome::Printed : TOutcome::Refused;
    }
};

} // namespace

TPrintDialogs &QtPrintDialogs()
{
    // It holds nothing between prints: one for the process, made on first use.
    static TQtPrintDialogs dialogs;
    return dialogs;
}
