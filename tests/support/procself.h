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

// A size in status ("VmRSS", "VmHWM") in MiB; -1 where /proc does not say.
inline double ProcSelfStatusMiB(const QByteArray &name)
{
    const QByteArray kibibytes = ProcSelfField(QStringLiteral("status"), name);
    return kibibytes.isEmpty() ? -1 : kibibytes.split(' ').value(0).toDouble() / 1024.0;
}

// Lets the next VmHWM reading show only the peak that comes after this point.
inline void ResetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}
