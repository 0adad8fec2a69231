#include "sansface.h"

#include <QStringList>

QFont SansFace(const QFont &base, int pixels, const QString &first)
{
    QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (!first.isEmpty())
        families.prepend(first);
    QFont face = base;
    face.setFamilies(families);
    face.setPixelSize(pixels);
    return face;
}
