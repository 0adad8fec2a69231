#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// One of the program's own modules, found by its fixed file name in fixed
// folders, never in a folder the person or the environment names. It is
// loaded on the first call for its entry point and then stays loaded: what
// it made lives on in the windows.
class TModuleLibrary
{
public:
    // `what` names the module in a message, "модуль графика".
    TModuleLibrary(QStringList folders, QString fileName, QString what);

    // The entry point of that plain C name, the module loaded from the
    // first folder that holds its file (or, where none does, from the last,
    // for Qt's reason). Throws an ECommandError naming the file and Qt's
    // reason when the file cannot be loaded or lacks the entry point; the
    // next call tries anew.
    QFunctionPointer entry(const char *name);

private:
    QString pathToLoad() const;

    const QStringList m_folders;
    const QString m_fileName;
    const QString m_what;
    QLibrary m_library;
};
