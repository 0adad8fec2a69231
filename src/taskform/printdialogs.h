#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// What a print asks of the printer: the dialog's title, the document's name
// the print queue shows, how the pages are set up before the dialog (which
// starts from them), and how they are painted once the person has asked for
// the print, which says whether the printer took them.
struct TPrintJob
{
    QString dialogTitle;
    QString documentName;
    std::function<void(QPagedPaintDevice &)> preparePages;
    std::function<bool(QPagedPaintDevice &)> paintPages;
};

// Shows the system's print dialog on a printer of its own and prints the
// job there. The printer and its dialog live in a module of their own with
// Qt Print Support, which the program loads at the first print rather than
// at every start; tests answer with a printer of their own choosing.
class TPrintDialogs
{
public:
    enum class TOutcome { Cancelled, Printed, Refused };

    virtual TOutcome print(QWidget *parent, const TPrintJob &job) = 0;

protected:
    ~TPrintDialogs() = default;
};

// Where a window gets its print dialogs when it prints; it throws an
// ECommandError that says why when they cannot be had.
class TPrintDialogsSource
{
public:
    virtual TPrintDialogs &printDialogs() = 0;

protected:
    ~TPrintDialogsSource() = default;
};

// The print module's one entry point, a plain C name, which hands out its
// print dialogs.
using TPrintDialogsEntry = TPrintDialogs *();
inline constexpr char kPrintDialogsEntry[] = "sortdemo_print_dialogs";
