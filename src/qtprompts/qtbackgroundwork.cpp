#include "qtbackgroundwork.h"

#include "platform/apptitle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFuture>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPromise>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <thread>

namespace {

// The job on a detached thread; the future finishes when it has, carrying
// what it threw.
QFuture<void> startDetached(TBackgroundWork::Job job, std::shared_ptr<const std::atomic<bool>> cancelled)
{
    QPromise<void> promise;
    QFuture<void> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise), job = std::move(job), cancelled]() mutable {
        try {
            job(*cancelled);
        } catch (...) {
            promise.setException(std::current_exception());
        }
        promise.finish();
    }).detach();
    return future;
}

// A long file name must not make the dialog wider than half the screen.
QString fittedText(const QString &text, const QProgressDialog &dialog)
{
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const int width = screen ? screen->availableGeometry().width() / 2 : 400;
    return QFontMetrics(dialog.font()).elidedText(text, Qt::ElideMiddle, width);
}

} // namespace

bool TQtBackgroundWork::run(const QString &text, Job job)
{
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QFuture<void> future = startDetached(std::move(job), cancelled);

    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);

    // The window keeps drawing itself; clicks and keys wait for the end.
    QTimer::singleShot(ShowDelay, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!future.isFinished()) {
        QProgressDialog dialog(m_owner);
        dialog.setWindowTitle(ApplicationTitle());
        dialog.setWindowModality(Qt::ApplicationModal);
        // No measure of the work is known: the bar just shows that it goes on.
        dialog.setRange(0, 0);
        dialog.setCancelButtonText(QStringLiteral("Отмена"));
        dialog.setLabelText(fittedText(text, dialog));
        bool userCancelled = false;
        const auto cancel = [&] {
            userCancelled = true;
            loop.quit();
        };
        // The button, Escape (the dialog's own shortcut) and the window's
        // close button all cancel through canceled; a rejection from
        // elsewhere cancels too.
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, cancel);
        QObject::connect(&dialog, &QDialog::rejected, &loop, cancel);
        dialog.show();
        loop.exec();
        if (userCancelled) {
            cancelled->store(true, std::memory_order_relaxed);
            return false;
        }
    }
    // Throws again what the job threw.
    future.waitForFinished();
    return true;
}
