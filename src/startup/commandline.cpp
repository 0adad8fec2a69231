#include "commandline.h"

#include "platform/filenames.h"
#include "startup/version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr QLatin1String kProgram("sortdemo");

// The options QApplication reads and removes itself (with the platform's,
// such as the X server's -display). They are known here only so that their
// values are not taken for a file and they are no mistake.
struct TQtOption
{
    const char *name;
    bool takesValue;
};
constexpr TQtOption kQtOptions[] = {{"platform", true},
                                    {"platformpluginpath", true},
                                    {"platformtheme", true},
                                    {"plugin", true},
                                    {"qwindowgeometry", true},
                                    {"geometry", true},
                                    {"qwindowtitle", true},
                                    {"title", true},
                                    {"qwindowicon", true},
                                    {"icon", true},
                                    {"session", true},
                                    {"style", true},
                                    {"stylesheet", true},
                                    {"display", true},
                                    {"name", true},
                                    {"visual", true},
                                    {"qmljsdebugger", true},
                                    {"reverse", false},
                                    {"testability", false},
                                    {"widgetcount", false},
                                    {"qdevel", false},
                                    {"nograb", false},
                                    {"dograb", false}};

QString helpText()
{
    return QStringLiteral("Использование: sortdemo [параметры] [файл]\n"
                          "Показывает по шагам, как сортируется массив целых чисел.\n"
                          "\n"
                          "  файл           файл с данными: открывается при запуске так же,\n"
                          "                 как по кнопке «Открыть из Файла»\n"
                          "  --scale F      нарисовать всё в F раз крупнее (от 1 до 4, можно\n"
                          "                 с дробной частью через точку: 1.5), для проектора\n"
                          "  -h, --help     показать эту справку и выйти\n"
                          "  -v, --version  показать версию и выйти\n"
                          "\n"
                          "Параметры Qt, такие как -platform и -style, тоже принимаются.\n"
                          "Подробнее: man sortdemo\n");
}

// The name of an option argument: "--style=fusion" and "-style" name "style".
QString optionName(const QString &argument)
{
    QString name = argument.section(QLatin1Char('='), 0, 0);
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

// The arguments that are options, up to a "--" (after which all are files).
QStringList optionArguments(const QStringList &arguments)
{
    QStringList options;
    for (const QString &argument : arguments.sliced(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-"))
            options << argument;
    }
    return options;
}

// What QCommandLineParser refused, in Russian. Short of an unknown option,
// it refuses a value given to an option that takes none, or an option
// without the value it needs, which can then only be the last argument.
QString mistake(const QCommandLineParser &parser, const QStringList &arguments, const QStringList &flags)
{
    const QStringList options = optionArguments(arguments);
    const auto written = [](const QString &option) { return option.section(QLatin1Char('='), 0, 0); };
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString unknown = parser.unknownOptionNames().constFirst();
        const auto found = std::find_if(options.cbegin(), options.cend(),
                                        [&](const QString &option) { return optionName(option) == unknown; });
        return QStringLiteral("неизвестный параметр «%1»").arg(found != options.cend() ? written(*found) : unknown);
    }
    for (const QString &option : options)
        if (option.contains(QLatin1Char('=')) && flags.contains(optionName(option)))
            return QStringLiteral("у параметра «%1» не бывает значения").arg(written(option));
    return QStringLiteral("у параметра «%1» нет значения").arg(arguments.constLast());
}

constexpr double kLargestScale = 4;

// "1", "2.5", "1.25": digits with an optional fraction after a point, from
// 1 to 4. Nothing else (no sign, exponent, comma, "inf" or blank), so that
// what the person wrote is what Qt is given.
std::optional<double> scaleValue(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool converted = false;
    const double value = QLocale::c().toDouble(text, &converted);
    if (!converted || value < 1 || value > kLargestScale)
        return std::nullopt;
    return value;
}

// The X protocol's largest window side, and so the largest any platform the
// program runs on gives; beyond it Qt goes on to allocate the window's image
// (tens of gigabytes on the offscreen platform) and crashes when it cannot.
constexpr qint64 kLargestWindowSide = 32767;

// A window geometry given to Qt ("WIDTHxHEIGHT+X+Y", the size optional)
// whose size no window can have, in Russian; nothing when it can be had or
// is no size at all, which Qt then ignores.
std::optional<QString> impossibleGeometry(const QCommandLineParser &parser)
{
    static const QRegularExpression size(QStringLiteral("^\\s*(\\d+)[xX](\\d+)"));
    for (const char *name : {"qwindowgeometry", "geometry"}) {
        const QString option = QString::fromLatin1(name);
        for (const QString &value : parser.values(option)) {
            const QRegularExpressionMatch match = size.match(value);
            if (!match.hasMatch())
                continue;
            const auto side = [&](int n) {
                bool ok = false;
                const qint64 length = match.captured(n).toLongLong(&ok);
                return ok ? length : kLargestWindowSide + 1;
            };
            if (side(1) > kLargestWindowSide || side(2) > kLargestWindowSide)
                return QStringLiteral("окно размером %1 невозможно: у окна не бывает стороны длиннее %2 точек")
                    .arg(match.captured(1) + QLatin1Char('x') + match.captured(2))
                    .arg(kLargestWindowSide);
        }
    }
    return std::nullopt;
}

// As QFileInfo's absolute path, by string alone: QFileInfo would turn the
// escaped bytes of a name that is not UTF-8 into U+FFFD.
QString absoluteName(const QString &name)
{
    return QDir::cleanPath(QDir::isAbsolutePath(name) ? name : QDir::currentPath() + QLatin1Char('/') + name);
}

TCommandLine::TAnswer failure(const QString &what)
{
    return {QString(kProgram) + QStringLiteral(": ") + what + QStringLiteral("\nСправка: sortdemo --help\n"), true};
}

} // namespace

TCommandLine ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words; "-platform" is never "-p -l -a ...".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("F"));
    QStringList flags = help.names() + version.names();
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(scale);
    for (const TQtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        else
            flags << option.names();
        parser.addOption(option);
    }

    TCommandLine commandLine;
    if (!parser.parse(arguments)) {
        commandLine.answer = failure(mistake(parser, arguments, flags));
        return commandLine;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(help))
        commandLine.answer = TCommandLine::TAnswer{helpText()};
    else if (parser.isSet(version))
        commandLine.answer = TCommandLine::TAnswer{QString(kProgram) + QLatin1Char(' ')
                                                   + QStringLiteral(SORTDEMO_VERSION) + QLatin1Char('\n')};
    else if (parser.isSet(scale) && !scaleValue(parser.value(scale)))
        commandLine.answer = failure(
            QStringLiteral("масштаб «%1» не подходит: нужно число от 1 до 4, например 1.5").arg(parser.value(scale)));
    else if (const std::optional<QString> geometry = impossibleGeometry(parser))
        commandLine.answer = failure(*geometry);
    else if (files.size() > 1)
        commandLine.answer = failure(QStringLiteral("можно открыть только один файл, а задано %1").arg(files.size()));
    else if (files.size() == 1 && files.constFirst().isEmpty())
        commandLine.answer = failure(QStringLiteral("имя файла пусто"));
    else if (files.size() == 1)
        commandLine.file = absoluteName(files.constFirst());
    if (!commandLine.answer && parser.isSet(scale))
        commandLine.scale = scaleValue(parser.value(scale));
    return commandLine;
}

QStringList ProgramArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeFileName(QByteArray(argv[i]));
    return arguments;
}

int QtArgumentCount(int argc, const char *const *argv)
{
    int count = 0;
    while (count < argc && std::strcmp(argv[count], "--") != 0)
        ++count;
    return count;
}

void ApplyScale(double scale)
{
    // Qt multiplies this with the factor of each screen; the option wins
    // over one set in the environment.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 17));
}

int PrintAnswer(const TCommandLine::TAnswer &answer)
{
    const QByteArray text = answer.text.toLocal8Bit();
    std::FILE *stream = answer.failed ? stderr : stdout;
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
    std::fflush(stream);
    return answer.failed ? 1 : 0;
}
