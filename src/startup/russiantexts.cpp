#include "russiantexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// The texts of Qt's file icon provider that Qt's Russian translation lacks,
// with their comments: named here so that lupdate keeps them in the
// program's translation, which gives them in Russian.
struct TQtText
{
    const char *source;
    const char *comment;
};
[[maybe_unused]] constexpr TQtText kFileIconTexts[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Shortcut", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

} // namespace

TRussianTexts::TRussianTexts()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // Installed last, the program's texts are asked first, so they fill
    // the gaps without changing a text Qt already has.
    if (m_qtTexts.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);
    if (m_ownTexts.load(QStringLiteral(":/sortdemo/translations/sortdemo_ru.qm")))
        QCoreApplication::installTranslator(&m_ownTexts);
}

TRussianTexts::~TRussianTexts()
{
    QCoreApplication::removeTranslator(&m_ownTexts);
    QCoreApplication::removeTranslator(&m_qtTexts);
}
