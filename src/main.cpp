#include "mainwindow/loadedkits.h"
#include "mainwindow/unit1.h"
#include "platform/random.h"
#include "qtprompts/qtfiledialogs.h"
#include "qtprompts/qtmessageboxes.h"
#include "startup/atspifront.h"
#include "startup/commandline.h"
#include "startup/displayguard.h"
#include "startup/platformchoice.h"
#include "startup/russiantexts.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <csignal>
#include <optional>

int main(int argc, char *argv[])
{
    // Answered before Qt looks for a display, so that --help works anywhere.
    const TCommandLine commandLine = ReadCommandLine(ProgramArguments(argc, argv));
    if (commandLine.answer)
        return PrintAnswer(*commandLine.answer);
    if (commandLine.scale)
        ApplyScale(*commandLine.scale);
    PreferX11Platform();
    // Past the file size limit a write then fails (EFBIG) and the save says
    // so, instead of the signal ending the program with the work lost.
    std::signal(SIGXFSZ, SIG_IGN);
    // After "--" every argument is a file's name, never one of Qt's options.
    int qtArgc = QtArgumentCount(argc, argv);
    std::optional<TDisplayGuard> displayGuard(std::in_place);
    QApplication app(qtArgc, argv);
    displayGuard.reset();
    // Built in, so task bars show it also when the program is not installed.
    QApplication::setWindowIcon(TForm1::programIcon());
    TRussianTexts russian;
    TAtSpiFront accessibilityFront;
    TQtMessageBoxes boxes;
    TQtFileDialogs fileDialogs;
    TRandomSource random;
    // The modules beside the program in a build tree, else where the package
    // puts them, found from the program's own place and nothing else.
    const QString programFolder = QCoreApplication::applicationDirPath();
    TLoadedKits kits({programFolder,
                      QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral(SORTDEMO_INSTALLED_MODULES))});
    TForm1 form(boxes, fileDialogs, random, kits);
    boxes.setOwner(&form);
    fileDialogs.setOwner(&form);
    form.show();
    if (commandLine.file)
        form.OpenFileOnStart(*commandLine.file);
    return app.exec();
}
