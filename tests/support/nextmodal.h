#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answers the next modal window of type T from inside its own event loop:
// arm it, run the command that shows the window, then check what the answer
// recorded. Nothing may be checked inside the answer: a failed QVERIFY there
// returns from the answer only, and the window would keep the test waiting.
// So the answer only records, whatever it leaves open is closed after it,
// and a window of another type, or none before the deadline, is recorded in
// failure() for the test to check once the command has returned.
template <typename T>
class TNextModal
{
public:
    explicit TNextModal(std::function<void(T *)> answer, int deadlineMs = 30000) : m_state(std::make_unique<State>())
    {
        State *state = m_state.get();
        state->answer = std::move(answer);
        state->before = QApplication::activeModalWidget();
        state->deadline = QDeadlineTimer(deadlineMs);
        state->failure = QStringLiteral("no modal %1 came").arg(QString::fromLatin1(T::staticMetaObject.className()));
        QObject::connect(&state->poll, &QTimer::timeout, &state->poll, [state] { state->look(); });
        state->poll.setInterval(10);
        // The window is looked at once its loop has served the events its
        // showing posts (layout, polish, the first paint), as the user first
        // sees it; until a window comes, the poll looks again.
        state->poll.start();
    }

    // Empty once the window came and was answered; otherwise what went wrong.
    QString failure() const { return m_state->failure; }

private:
    struct State
    {
        std::function<void(T *)> answer;
        QPointer<QWidget> before; // a modal window already open when armed is not the next one
        QDeadlineTimer deadline;
        QTimer poll;
        QString failure;

        void look()
        {
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown || shown == before) {
                if (deadline.hasExpired())
                    poll.stop();
                return;
            }
            poll.stop();
            if (T *wanted = qobject_cast<T *>(shown)) {
                failure.clear();
                answer(wanted);
            } else {
                failure =
                    QStringLiteral("a %1 came instead").arg(QString::fromLatin1(shown->metaObject()->className()));
            }
            if (QApplication::activeModalWidget() == shown)
                close(shown);
        }

        static void close(QWidget *window)
        {
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        }
    };

    std::unique_ptr<State> m_state;
};
