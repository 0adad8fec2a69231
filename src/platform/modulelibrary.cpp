#include "modulelibrary.h"

#include "errors.h"

#include <QDir>
#include <QFileInfo>

TModuleLibrary::TModuleLibrary(QStringList folders, QString fileName, QString what)
    : m_folders(std::move(folders)), m_fileName(std::move(fileName)), m_what(std::move(what))
{
    // A module that cannot be linked whole fails as it is loaded, with its
    // reason, rather than at a call in the middle of a window's work.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

QString TModuleLibrary::pathToLoad() const
{
    for (const QString &folder : m_folders) {
        const QString path = QDir(folder).filePath(m_fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return m_folders.isEmpty() ? m_fileName : QDir(m_folders.last()).filePath(m_fileName);
}

QFunctionPointer TModuleLibrary::entry(const char *name)
{
    if (!m_library.isLoaded()) {
        // Always a full path: a bare name would have the loader search the
        // system's places and those the environment names.
        m_library.setFileName(QDir::cleanPath(QFileInfo(pathToLoad()).absoluteFilePath()));
        if (!m_library.load())
            throw ECommandError(
                QStringLiteral("Не удалось загрузить %1 «%2»: %3")
                    .arg(m_what, QDir::toNativeSeparators(m_library.fileName()), m_library.errorString()));
    }
    if (QFunctionPointer function = m_library.resolve(name))
        return function;
    // Qt gives no reason for a name the library lacks.
    const QString path = QDir::toNativeSeparators(m_library.fileName());
    // Nothing of it is in use yet.
    m_library.unload();
    throw ECommandError(QStringLiteral("Не удалось загрузить %1 «%2»: в нём нет точки входа %3")
                            .arg(m_what, path, QString::fromLatin1(name)));
}
