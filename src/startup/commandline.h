#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is asked on its command line, read before any window or
// display is needed, so that --help, --version and a mistake are answered
// also where no display can be reached.
struct TCommandLine
{
    // A text the program prints before it ends without a window: the help or
    // the version on standard output with status 0, or what is wrong on
    // standard error with status 1.
    struct TAnswer
    {
        QString text;
        bool failed = false;
    };

    std::optional<TAnswer> answer;
    // The data file to open once the window is up, as a full path.
    std::optional<QString> file;
    // How many times larger than its design the program is drawn (1 to 4),
    // for a projector at the back of a classroom.
    std::optional<double> scale;
};

// Reads the arguments (the program's name first). Qt's own options
// (-platform, -style and the others QApplication takes) are known and left
// to Qt; a relative file name is made absolute against the current folder.
TCommandLine ReadCommandLine(const QStringList &arguments);

// The arguments as the program was given them.
QStringList ProgramArguments(int argc, const char *const *argv);

// How many of the arguments (the program's name first) the application
// object may read: those before a "--". Qt's own parsing does not stop
// there, and would take a file named "-reverse" after it for its option.
int QtArgumentCount(int argc, const char *const *argv);

// Asks Qt to draw everything scale times larger, as its own scale factor
// does, so that every place and size of the form stays exact in its own
// pixels. Must run before the application object exists.
void ApplyScale(double scale);

// Prints the answer on its stream and returns the program's exit status.
int PrintAnswer(const TCommandLine::TAnswer &answer);
