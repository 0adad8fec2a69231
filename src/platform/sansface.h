#pragma once

#include <QFont>
#include <QString>

// `base` at `pixels` in `first` where it is installed, otherwise in a sans
// face with Cyrillic glyphs: Liberation Sans, then DejaVu Sans. The windows
// name their faces so that the program looks the same on every desktop,
// whatever its default face.
QFont SansFace(const QFont &base, int pixels, const QString &first = QString());
