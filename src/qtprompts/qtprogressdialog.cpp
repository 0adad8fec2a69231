#include "qtprogressdialog.h"

#include "platform/apptitle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace {

// A long file name must not make the dialog wider than half the screen.
QString fittedText(const QString &text, const QProgressDialog &dialog)
{
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const int width = screen ? screen->availableGeometry().width() / 2 : 400;
    return QFontMetrics(dialog.font()).elidedText(text, Qt::ElideMiddle, width);
}

} // namespace

std::unique_ptr<QProgressDialog> MakeProgressDialog(QWidget *owner, const QString &text)
{
    auto dialog = std::make_unique<QProgressDialog>(owner);
    dialog->setObjectName(QStringLiteral("ProgressDialog"));
    dialog->setWindowTitle(ApplicationTitle());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
    // Escape reaches the dialog's own shortcut, which cancels, only once the
    // dialog is the active window; before, it rejects the dialog, which only
    // hid it while the command went on. A rejection cancels as the button
    // does, and so does the close button, which Qt's dialog turns into both.
    QObject::connect(dialog.get(), &QDialog::rejected, dialog.get(), &QProgressDialog::canceled);
    dialog->setLabelText(fittedText(text, *dialog));
    // Shown by the command after the delay, never on Qt's own guess of what
    // is left.
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    return dialog;
}
