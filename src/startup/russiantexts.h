#pragma once

#include <QTranslator>

// Makes every text on screen Russian whatever the system's language: the
// program's locale (sizes, dates and file types in Qt's dialogs), Qt's own
// Russian texts and, from the program's translation, the few Qt texts that
// those lack. Lives as long as the application shows anything.
class TRussianTexts
{
public:
    TRussianTexts();
    ~TRussianTexts();

    TRussianTexts(const TRussianTexts &) = delete;
    TRussianTexts &operator=(const TRussianTexts &) = delete;

private:
    QTranslator m_qtTexts;
    QTranslator m_ownTexts;
};
