#include "widgetkit/glyphrehearsal.h"

#include <QTextLayout>

void RehearseGlyphs(QPainter &painter, const QFont &face, const QString &text, qreal width)
{
    QTextLayout layout(text, face);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // A glyph is kept for each of the five places Qt rounds its start to
    // within a pixel (quarters, and the last 64th as the next pixel), so the
    // text is drawn at every 64th of a pixel.
    for (int step = 0; step < 64; ++step)
        layout.draw(&painter, QPointF(step / 64.0, 0));
}
