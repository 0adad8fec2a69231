/*
 * Texts for the error box: the message with its full stop, and running out of memory.
 */
#include "commandmessages.h"

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

QString OutOfMemoryMessage()
{
    return QStringLiteral("недостаточно памяти");
}
