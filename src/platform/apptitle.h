#pragma once

#include <QString>

// The title every box and dialog of the program carries. The program sets no
// title of its own (nor Qt's application display name, which Qt's X11
// platform would add to every window's title, the form's "Form1" among
// them), so they carry the platform's default: the executable's file name
// without folder, cut at its first ".", every character after the first in
// lower case.
QString DefaultApplicationTitle(const QString &executablePath);

// That title for the running program.
QString ApplicationTitle();
