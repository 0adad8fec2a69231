#pragma once

#include <QString>
#include <QtGlobal>

// The largest count any command sizes the row or the working array for, and
// the most values a data file's line may give.
constexpr qint32 MaxCount = 5000;

// The text of the error and message shown for a count above MaxCount.
QString CountLimitMessage();
