#pragma once

#include <QObject>
#include <QString>

// A widget of the window by its objectName. A missing one means the test or
// benchmark no longer matches the form, so the run stops there rather than
// crashing later on a null pointer.
template <typename T>
T *child(const QObject *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}
