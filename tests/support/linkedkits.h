#pragma once

#include "compare/comparechart.h"
#include "mainwindow/windowkits.h"
#include "platform/errors.h"
#include "taskform/qtprintdialogs.h"

#include <QString>

// The window's kits linked into the test (the sortdemo_linkedkits target)
// rather than loaded from the modules: the chart's views are the test's to
// look into, and a test may print through a printer of its own.
class TLinkedKits : public TWindowKits
{
public:
    TChartKit &chartKit() override
    {
        refuseIfAsked();
        return QtChartKit();
    }

    TPrintDialogs &printDialogs() override
    {
        refuseIfAsked();
        return printer ? *printer : QtPrintDialogs();
    }

    // Qt's print dialog unless set.
    TPrintDialogs *printer = nullptr;
    // When set, every kit is refused with it, as a module that cannot be
    // loaded refuses.
    QString refusal;

private:
    void refuseIfAsked() const
    {
        if (!refusal.isEmpty())
            throw ECommandError(refusal);
    }
};
