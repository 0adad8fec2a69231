/*
 * The message for a count above MaxCount, with its number filled in.
 */
#include "countlimit.h"

QString CountLimitMessage()
{
    return QStringLiteral("количество элементов не должно превышать %1").arg(MaxCount);
}
