#pragma once

#include <QString>

// The error box's text for an error message: a full stop is added when the
// message is not empty and its last character sorts after ".".
QString ErrorBoxText(const QString &message);

// The error box's message when a command or the log ran out of memory.
QString OutOfMemoryMessage();
