#include "mainwindow/qtfiledialogs.h"
#include "mainwindow/qtmessageboxes.h"
#include "mainwindow/unit1.h"
#include "platform/random.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Every text on screen is Russian, the file dialogs' and boxes' own
    // buttons and labels included, whatever the system's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    TQtMessageBoxes boxes;
    TQtFileDialogs fileDialogs;
    TRandomSource random;
    TForm1 form(boxes, fileDialogs, random);
    boxes.setOwner(&form);
    fileDialogs.setOwner(&form);
    form.show();
    return app.exec();
}
