#pragma once

#include "taskform/printdialogs.h"

// Qt's print dialog on a QPrinter, the print module's; the tests that print
// through Qt's printer link it directly.
TPrintDialogs &QtPrintDialogs();
