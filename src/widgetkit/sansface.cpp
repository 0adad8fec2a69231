/*
 * Builds fonts from a base font with a list of families in order of preference, which Qt tries in
 * turn.
 */
#include "sansface.h"

#include <QStringList>

QFont SansFace(const QFont &base, int pixels, const QString &first)
{
    QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    // A face the caller names goes ahead of both.
    if (!first.isEmpty())
        families.prepend(first);
    QFont face = base;
    face.setFamilies(families);
    face.setPixelSize(pixels);
    return face;
}

QFont MonoFace(const QFont &base)
{
    QFont face = base;
    face.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    face.setStyleHint(QFont::Monospace);
    face.setFixedPitch(true);
    return face;
}
