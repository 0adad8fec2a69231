#include "qtprogressdialog.h"

#include "platform/apptitle.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

void TQtProgressDialog::begin(const QString &text, qint64 total)
{
    m_total = std::max<qint64>(1, total);
    m_dialog = std::make_unique<QProgressDialog>(text, QStringLiteral("Отмена"), 0, kSteps, m_owner);
    m_dialog->setObjectName(QStringLiteral("ProgressDialog"));
    m_dialog->setWindowTitle(ApplicationTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    // Shown from here after half a second of work, not on Qt's guess of what
    // is left: a save that ends in time never flashes a dialog.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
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
    if (!m_dialog->isVisible() && m_running.elapsed() >= kShowAfterMs)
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
