#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

// Qt renders and keeps each glyph of a face the first time it is drawn, once
// for each place within a pixel it starts on, and shapes text with a plan
// made per face. Drawing a text once where nobody sees it, between frames,
// spares that to the click that first shows such a text. The text is wrapped
// into rows of `width`, as the widget showing it wraps it; Qt keeps the
// glyphs of rows that fall below the painter's image too.
void RehearseGlyphs(QPainter &painter, const QFont &face, const QString &text, qreal width);
