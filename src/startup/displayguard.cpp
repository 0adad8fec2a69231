#include "displayguard.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A context cannot be copied, so what it points to is kept instead.
struct THeldMessage
{
    QtMsgType type;
    QString text;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
};

const char *orNull(const QByteArray &bytes)
{
    return bytes.isNull() ? nullptr : bytes.constData();
}

// A message handler is a plain function: what it holds back lives here, for
// the one guard that stands while the application object is made.
QtMessageHandler previousHandler = nullptr;
QList<THeldMessage> heldMessages;

void writeError(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, text, QByteArray(context.file), context.line, QByteArray(context.function),
                             QByteArray(context.category)});
        return;
    }
    writeError(NoDisplayMessage(qEnvironmentVariable("DISPLAY")).toLocal8Bit());
    writeError(QByteArrayLiteral("\nПодробности от Qt:\n"));
    // The fatal text itself only advises reinstalling, which would not help.
    for (const THeldMessage &held : std::as_const(heldMessages))
        writeError("  " + held.text.toLocal8Bit() + '\n');
    std::fflush(stderr);
    // Half-way through Qt's start-up nothing is worth tidying, and nothing
    // the person made exists yet to be lost.
    std::_Exit(1);
}

} // namespace

TDisplayGuard::TDisplayGuard()
{
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

TDisplayGuard::~TDisplayGuard()
{
    qInstallMessageHandler(previousHandler);
    const QList<THeldMessage> held = std::exchange(heldMessages, {});
    for (const THeldMessage &message : held) {
        const QMessageLogContext context(orNull(message.file), message.line, orNull(message.function),
                                         orNull(message.category));
        qt_message_output(message.type, context, message.text);
    }
}

QString NoDisplayMessage(const QString &xDisplay)
{
    const QString what = xDisplay.isEmpty()
                             ? QStringLiteral("sortdemo: не найден дисплей, на котором можно открыть окно.\n")
                             : QStringLiteral("sortdemo: не удалось подключиться к дисплею «%1».\n").arg(xDisplay);
    return what
           + QStringLiteral("Запустите программу в графическом сеансе или укажите дисплей: переменной окружения\n"
                            "DISPLAY (например, DISPLAY=:0 sortdemo), переменной WAYLAND_DISPLAY\n"
                            "или параметром -display :0.\n");
}
