#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>

// Lets Qt build an `Interface` for every widget of class `Widget` (that class
// itself, as Qt names it to its factories). Each widget calls it as it is
// made: Qt keeps a factory once, however often it is installed, and lets go
// of them all when the application ends.
template <typename Widget, typename Interface>
void InstallAccessibleFactory()
{
    QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
        if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
            return new Interface(static_cast<Widget *>(object));
        return nullptr;
    });
}
