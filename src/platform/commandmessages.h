#pragma once

#include <QString>

// The caption boxes carry when the program sets no title of its own: the
// executable's file name without folder, cut at its first ".", every
// character after the first in lower case.
QString DefaultApplicationTitle(const QString &executablePath);

// The error box's text for an error message: a full stop is added when the
// message is not empty and its last character sorts after ".".
QString ErrorBoxText(const QString &message);

// The error box's message when a command or the log ran out of memory.
QString OutOfMemoryMessage();
