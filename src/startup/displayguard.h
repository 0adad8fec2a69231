#pragma once

#include <QString>

// Stands while the application object is made. Qt's messages meanwhile are
// held back; should Qt find no window system to draw on (no display named,
// or the one named cannot be reached), it would end the program with
// SIGABRT and a core dump. The guard ends it instead with status 1 and,
// on standard error, a Russian message saying how to name a display, Qt's
// own reasons after it. Once the guard goes, the messages it held are
// passed on as they came.
class TDisplayGuard
{
public:
    TDisplayGuard();
    ~TDisplayGuard();

    TDisplayGuard(const TDisplayGuard &) = delete;
    TDisplayGuard &operator=(const TDisplayGuard &) = delete;
};

// The Russian message, naming the X display that could not be reached, if
// one was named.
QString NoDisplayMessage(const QString &xDisplay);
