#pragma once

#include "compare/chartkit.h"
#include "taskform/printdialogs.h"

// What the windows beside the form take from outside the program's start:
// the comparison's chart and the print dialogs. Each call throws an
// ECommandError that says why when the kit cannot be had, before anything
// is made with it.
class TWindowKits : public TPrintDialogsSource
{
public:
    virtual TChartKit &chartKit() = 0;

protected:
    ~TWindowKits() = default;
};
