#include "qtprogressdialog.h"

#include "platform/apptitle.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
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

void TQtProgressDialog::begin(const QString &text, qint64 total)
{
    m_total = std::max<qint64>(1, total);
    m_dialog = MakeProgressDialog(m_owner, text);
    m_dialog->setRange(0, kSteps);
    m_dialog->setValue(0);
    m_running.start();
    m_sinceEvents.start();
}

bool TQtProgressDialog::advance(qint64 done)
{
    if (!m_dialog)
        return true;
    const int step = int(std::min<qint64>(kSteps, done * kSteps / m_total));
    if (step != m_dialog->value())
        m_dialog->setValue(step);
    // A save that ends in time never flashes a dialog.
    if (!m_dialog->isVisible() && m_running.elapsed() >= ProgressShowDelay.count())
        m_dialog->show();
    // Once shown, the dialog draws itself and hears "Отмена" a few dozen
    // times a second.
    if (m_dialog->isVisible() && m_sinceEvents.elapsed() >= 30) {
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return !m_dialog->wasCanceled();
}

void TQtProgressDialog::end()
{
    m_dialog.reset();
}
