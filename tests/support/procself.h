#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A field of one of this process's own files in /proc ("rchar" in io,
// "VmHWM" in status): what follows its name and colon, trimmed; empty where
// /proc does not say.
inline QByteArray ProcSelfField(const QString &file, const QByteArray &name)
{
    QFile values(QStringLiteral("/proc/self/") + file);
    if (!values.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = name + ':';
    for (const QByteArray &line : values.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}
