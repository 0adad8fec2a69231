#pragma once

#include <QFont>
#include <QString>

// `base` at `pixels` in `first` where it is installed, otherwise in a sans
// face with Cyrillic glyphs: Liberation Sans, which has Arial's widths, so
// that every caption fits the place drawn for it, then DejaVu Sans, which
// is wider.
QFont SansFace(const QFont &base, int pixels, const QString &first = QString());

// `base` in a fixed-pitch face with Cyrillic glyphs, for a program's text,
// which keeps its indentation only there: Liberation Mono, then DejaVu Sans
// Mono.
QFont MonoFace(const QFont &base);
