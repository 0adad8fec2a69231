#pragma once

class QPrinter;
class QWidget;

// Shows the system's print dialog on a printer the worksheet then goes to.
// Tests answer with a printer of their own choosing; the window with Qt's.
class TPrintDialogs
{
public:
    virtual ~TPrintDialogs() = default;
    // Lets the person choose the printer and its settings; true once they
    // have asked for the print, false on cancel.
    virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
};

class TQtPrintDialogs : public TPrintDialogs
{
public:
    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
};
