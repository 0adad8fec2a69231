#pragma once

#include "platform/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <chrono>
#include <memory>

// The one policy of the program's two progress dialogs, the open's wait for
// its reading and the save's steps: nothing is shown for the first
// ProgressShowDelay, as for any short command; then a dialog titled as every
// box, window-modal over the owner, saying what goes on, with "Отмена",
// which Escape and the window's close button press as well.
constexpr std::chrono::milliseconds ProgressShowDelay{500};

// Such a dialog, not yet shown.
std::unique_ptr<QProgressDialog> MakeProgressDialog(QWidget *owner, const QString &text);

// A command's progress on the window's own thread, in that dialog. Until it
// shows nothing else runs, so the models the command reads cannot change
// under it; once it is up, the window's input waits behind it while it draws
// itself and answers "Отмена".
class TQtProgressDialog : public TProgress
{
public:
    explicit TQtProgressDialog(QWidget *owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget *owner) { m_owner = owner; }
    void begin(const QString &text, qint64 total) override;
    bool advance(qint64 done) override;
    void end() override;

    // The dialog while a command runs, for tests; nothing otherwise.
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    static constexpr int kSteps = 1000;

    QPointer<QWidget> m_owner;
    std::unique_ptr<QProgressDialog> m_dialog;
    qint64 m_total = 1;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceEvents;
};
