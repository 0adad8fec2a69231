#include "russiantexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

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
