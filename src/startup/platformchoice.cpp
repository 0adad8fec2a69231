/*
 * Fills an unset or empty QT_QPA_PLATFORM with xcb, then wayland, only while DISPLAY is set.
 */
#include "platformchoice.h"

#include <QByteArray>
#include <QtGlobal>

void PreferX11Platform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}
