#include "qtbackgroundwork.h"

#include "qtprompts/qtprogressdialog.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

} // namespace

bool TQtBackgroundWork::run(const QString &text, Job job, std::shared_ptr<const TSteps> steps)
{
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QFuture<void> future = startDetached(std::move(job), cancelled);

    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);

    // The window keeps drawing itself; clicks and keys wait for the end.
    QTimer::singleShot(ProgressShowDelay, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!future.isFinished()) {
        const std::unique_ptr<QProgressDialog> dialog = MakeProgressDialog(m_owner, text);
        // Without a measure of the work the bar just shows that it goes on.
        QTimer measure;
        if (steps) {
            constexpr int kSteps = 1000;
            dialog->setRange(0, kSteps);
            const auto show = [&dialog, steps] {
                const qint64 total = std::max<qint64>(1, steps->total);
                dialog->setValue(
                    int(std::min<qint64>(kSteps, steps->done.load(std::memory_order_relaxed) * kSteps / total)));
            };
            show();
            QObject::connect(&measure, &QTimer::timeout, dialog.get(), show);
            measure.start(50);
        } else {
            dialog->setRange(0, 0);
        }
        bool userCancelled = false;
        const auto cancel = [&] {
            userCancelled = true;
            loop.quit();
        };
        // The button, Escape and the window's close button all cancel
        // through canceled.
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, cancel);
        dialog->show();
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
